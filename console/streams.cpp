// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/streams.h"

#include <array>
#include <cstring>
#include <new>

#include "console/console.h"
#include "console/shared/keys.h"
#include "console/typing.h"

namespace {

// Large enough that a script piped in whole costs a handful of reads.
constexpr std::size_t read_chunk = std::size_t{64} * 1024;

// The screen column after bytes are written from column on: back to 0
// after a line end or a clear, along by a character (by the editor's own
// rule of widths), a tab stop or back by a backspace. Only for terminals,
// whose keys the console edits itself.
std::size_t column_after(std::size_t column, std::string_view bytes) {
  static const key_bindings bindings = default_bindings();
  const bool single_byte = streams().texts_in_latin1;
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 1;
    if (byte == '\n' || byte == '\r') {
      column = 0;
    } else if (byte == '\t') {
      column = next_tab_stop(column);
    } else if (byte == '\b') {
      column -= column > 0 ? 1 : 0;
    } else if (bytes[0] == escape_key) {
      length = std::max<std::size_t>(1, first_key_length(bytes));
      // The clears of this game home the cursor.
      column = bytes[length - 1] == 'H' ? 0 : column;
    } else if (byte >= 0x80) {
      const decoded_key key = decode_key(bytes, bindings, single_byte);
      length = std::max<std::size_t>(1, key.length);
      column += typed_width(bytes.substr(0, length), key.name, single_byte, column);
    } else if (byte >= 0x20 && byte != 0x7f) {
      ++column;
    }
    bytes.remove_prefix(std::min(length, bytes.size()));
  }
  return column;
}

// Where the cursor is once everything written so far is on the screen:
// looked at from the last line end on, so that an answer costs no more
// than its own screen's last line, however much is waiting to be flushed.
std::size_t output_column() {
  const console_streams& s = streams();
  const std::string_view unflushed(s.output.data(), s.output_used);
  const std::size_t line_end = unflushed.find_last_of("\n\r");
  if (line_end == std::string_view::npos) {
    return column_after(s.flushed_column, unflushed);
  }
  return column_after(0, unflushed.substr(line_end + 1));
}

// Reads more input onto the end of the buffer; false at the end of input.
bool refill_input() {
  console_streams& s = streams();
  if (s.input_pos > 0) {
    s.input.erase(0, s.input_pos);
    s.input_pos = 0;
  }
  // At a terminal whose keys come raw, the answer is typed into the
  // console's own line editor; the player sees the prompt as it waits.
  if (platform_keys_come_raw()) {
    return type_line(output_column());
  }
  // The player must see the prompt before the read waits for an answer.
  flush_output();
  const std::size_t old_size = s.input.size();
  s.input.resize(old_size + read_chunk);
  const io_attempt got =
      retry_until_done(stream::input, [&] { return platform_read_some(s.input.data() + old_size, read_chunk); });
  s.input.resize(old_size + got.count);
  if (got.status == io_status::failed) {
    platform_exit_with_error("read error", got.error);
  }
  return got.count > 0;
}

void write_all(const char* bytes, std::size_t size) {
  while (size > 0) {
    const io_attempt put = retry_until_done(stream::output, [&] { return platform_write_some(bytes, size); });
    if (put.status == io_status::failed || put.count == 0) {
      platform_exit_with_error("write error", put.error);
    }
    bytes += put.count;
    size -= put.count;
  }
}

void out_of_memory() { platform_exit_with_error("out of memory", 0); }

}  // namespace

std::string_view buffered_input() {
  const console_streams& s = streams();
  if (s.input_pos == s.input.size() && !refill_input()) {
    return {};
  }
  return std::string_view(s.input).substr(s.input_pos);
}

int peek_input_reading(std::size_t ahead) {
  const console_streams& s = streams();
  while (s.input.size() - s.input_pos <= ahead) {
    if (!refill_input()) {
      return -1;
    }
  }
  return static_cast<unsigned char>(s.input[s.input_pos + ahead]);
}

void start_console() {
  // Running out of memory is a failure of the surroundings, like a failed
  // write: said and ended, never an uncaught exception.
  std::set_new_handler(out_of_memory);
  platform_prepare_arithmetic();
  platform_start();
  streams().texts_in_latin1 = platform_uses_latin1();
}

void finish_console() {
  flush_output();
  platform_finish();
}

namespace {

// Appends bytes as they are, flushing first what does not fit; bytes
// larger than the whole buffer go straight after.
void append_output(std::string_view bytes) {
  console_streams& s = streams();
  if (bytes.size() > s.output.size() - s.output_used) {
    flush_output();
  }
  if (bytes.size() > s.output.size()) {
    write_all(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(s.output.data() + s.output_used, bytes.data(), bytes.size());
  s.output_used += bytes.size();
}

// In a locale whose character set is ISO-8859-1 or -15, the letters of the
// texts (UTF-8 here) are written as that set's bytes: ä as E4, ö as F6.
void append_in_latin1(std::string_view text) {
  std::array<char, 256> converted{};
  std::size_t used = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool two_bytes = (byte == 0xC2 || byte == 0xC3) && i + 1 < text.size() &&
                           (static_cast<unsigned char>(text[i + 1]) & 0xC0U) == 0x80;
    if (two_bytes) {
      converted[used++] = static_cast<char>(((byte & 0x03U) << 6U) | (static_cast<unsigned char>(text[++i]) & 0x3FU));
    } else {
      converted[used++] = text[i];
    }
    if (used == converted.size()) {
      append_output(std::string_view(converted.data(), used));
      used = 0;
    }
  }
  append_output(std::string_view(converted.data(), used));
}

// A text that does not fit what is left of the buffer, or that is to be
// converted first.
[[gnu::noinline]] void write_text_slowly(std::string_view text) {
  if (streams().texts_in_latin1) {
    append_in_latin1(text);
  } else {
    append_output(text);
  }
}

}  // namespace

// Kept this small so that it is inlined where the screens write their
// texts, and a literal's copy is a few moves.
void write_text(std::string_view text) {
  console_streams& s = streams();
  if (text.size() > s.output.size() - s.output_used || s.texts_in_latin1) {
    write_text_slowly(text);
    return;
  }
  std::memcpy(s.output.data() + s.output_used, text.data(), text.size());
  s.output_used += text.size();
}

void write_typed(std::string_view typed) { append_output(typed); }

void flush_output() {
  console_streams& s = streams();
  if (platform_keys_come_raw()) {
    s.flushed_column = output_column();
  }
  write_all(s.output.data(), s.output_used);
  s.output_used = 0;
}
