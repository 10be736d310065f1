// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Where the terminal's cursor stands, worked out from what was written: the
// line editor starts each answer at that column.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "console/key_bindings.h"
#include "console/platform/platform.h"
#include "console/shared/keys.h"
#include "console/streams.h"
#include "console/typed_display.h"

namespace {

// The screen column after bytes are written from column on: back to 0
// after a line end or a clear, along by a character (by the screen's
// widths), a tab stop or back by a backspace. Only for terminals,
// whose keys the console edits itself.
std::size_t column_after(std::size_t column, std::string_view bytes) {
  static const key_bindings bindings = default_bindings();
  const bool single_byte = texts_in_latin1();
  const character_columns columns_of = platform_screen_shape().columns_of;
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 1;
    // Most of what is written is printable ASCII: tested for first.
    if (byte >= 0x20 && byte < 0x7f) {
      ++column;
    } else if (byte == '\n' || byte == '\r') {
      column = 0;
    } else if (byte == '\t') {
      column = next_tab_stop(column);
    } else if (byte == '\b') {
      column -= column > 0 ? 1 : 0;
    } else if (bytes[0] == escape_key) {
      length = std::max<std::size_t>(1, whole_first_key_length(bytes));
      // The clears of this game home the cursor.
      column = bytes[length - 1] == 'H' ? 0 : column;
    } else if (byte >= 0x80) {
      const decoded_key key = decode_key(bytes, bindings, single_byte);
      length = std::max<std::size_t>(1, key.length);
      column += typed_width(bytes.substr(0, length), key.name, single_byte, columns_of);
    }
    bytes.remove_prefix(std::min(length, bytes.size()));
  }
  return column;
}

// Where the last line of bytes begins: past its last line end, or 0. By
// hand: find_last_of would look each byte up in its set with a call.
std::size_t start_of_last_line(std::string_view bytes) {
  std::size_t line_start = bytes.size();
  while (line_start > 0 && bytes[line_start - 1] != '\n' && bytes[line_start - 1] != '\r') {
    --line_start;
  }
  return line_start;
}

// The column after bytes that carry on the line already flushed.
std::size_t column_after_flushed(std::string_view bytes) {
  const console_output& out = the_console_output;
  return column_after(column_after(out.flushed_column, {out.flushed_line.data(), out.flushed_line_length}), bytes);
}

}  // namespace

// Where the cursor is once everything written so far is on the screen:
// looked at from the last line end on, so that an answer costs no more
// than its own screen's last line, however much is waiting to be flushed.
std::size_t output_column() {
  const console_output& out = the_console_output;
  const std::string_view unflushed(out.bytes.data(), out.used);
  const std::size_t line_start = start_of_last_line(unflushed);
  if (line_start == 0) {
    return column_after_flushed(unflushed);
  }
  return column_after(0, unflushed.substr(line_start));
}

void note_flushed_line() {
  console_output& out = the_console_output;
  std::string_view unflushed(out.bytes.data(), out.used);
  const std::size_t line_start = start_of_last_line(unflushed);
  if (line_start > 0) {
    out.flushed_column = 0;
    out.flushed_line_length = 0;
    unflushed.remove_prefix(line_start);
  }
  // A line too long to keep is worked out as far as it goes.
  if (out.flushed_line_length + unflushed.size() > out.flushed_line.size()) {
    out.flushed_column = column_after_flushed(unflushed);
    out.flushed_line_length = 0;
    return;
  }
  std::memcpy(out.flushed_line.data() + out.flushed_line_length, unflushed.data(), unflushed.size());
  out.flushed_line_length += unflushed.size();
}
