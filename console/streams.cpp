// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The console's buffers: input read ahead in large pieces, output kept
// until the player must see it.
#include "console/streams.h"

#include <cstring>

#include "console/console.h"
#include "console/typing.h"

namespace {

// Large enough that a script piped in whole costs a handful of reads.
constexpr std::size_t read_chunk = std::size_t{64} * 1024;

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

// Every byte reaches the platform, however many attempts it takes, or the
// program ends with the write error.
void write_all_or_exit(const char* bytes, std::size_t size) {
  while (size > 0) {
    const io_attempt put = retry_until_done(stream::output, [&] { return platform_write_some(bytes, size); });
    if (put.status == io_status::failed || put.count == 0) {
      platform_exit_with_error("write error", put.error);
    }
    bytes += put.count;
    size -= put.count;
  }
}

}  // namespace

// Appends bytes as they are, flushing first what does not fit; bytes
// larger than the whole buffer go straight after.
void append_output(std::string_view bytes) {
  if (!output_has_room(bytes.size())) {
    flush_output();
  }
  console_output& out = the_console_output;
  if (bytes.size() > out.bytes.size()) {
    write_all_or_exit(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(out.bytes.data() + out.used, bytes.data(), bytes.size());
  out.used += bytes.size();
}

std::string_view buffered_input_reading() {
  if (!refill_input()) {
    return {};
  }
  const console_streams& s = streams();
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

void write_text_slowly(std::string_view text) {
  if (texts_in_latin1()) {
    append_in_latin1(text);
  } else {
    append_output(text);
  }
}

void write_typed(std::string_view typed) { append_output(typed); }

void flush_output() {
  if (platform_keys_come_raw()) {
    note_flushed_line();
  }
  console_output& out = the_console_output;
  write_all_or_exit(out.bytes.data(), out.used);
  out.used = 0;
}
