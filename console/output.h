// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The buffer the console's output waits in until the player must see it.
// A record of its own, reached without a call, so that writing a text is
// inline wherever a screen writes one: a literal's copy is then a few moves.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

// Output is written out when the next piece does not fit, even before the
// player must see it, so that a long script needs no more memory than this.
constexpr std::size_t output_capacity = std::size_t{64} * 1024;

struct console_output {
  std::array<char, output_capacity> bytes{};  // written but not yet flushed
  std::size_t used = 0;
  // How far the game's texts may be copied in as they are: the whole
  // buffer, or not at all where they are written in ISO-8859-1 and must be
  // converted. One comparison then tells a text's fast path.
  std::size_t texts_copied_up_to = output_capacity;
  // Where the terminal's cursor was left, when keys come raw: the column
  // the last line began at and its bytes flushed since, which are worked
  // out only when the column is asked for.
  std::size_t flushed_column = 0;
  std::array<char, 256> flushed_line{};
  std::size_t flushed_line_length = 0;
};

// Made as the program is loaded: no check at each use whether it exists yet.
inline constinit console_output the_console_output{};

// Whether size more bytes fit what is left of the buffer.
inline bool output_has_room(std::size_t size) { return size <= output_capacity - the_console_output.used; }

// Whether the game's texts are written in ISO-8859-1 (ä as E4), not UTF-8.
inline bool texts_in_latin1() { return the_console_output.texts_copied_up_to == 0; }

// A text that does not fit what is left of the buffer, or that is to be
// converted first.
void write_text_slowly(std::string_view text);

inline void write_text(std::string_view text) {
  console_output& out = the_console_output;
  if (out.used + text.size() > out.texts_copied_up_to) {
    write_text_slowly(text);
    return;
  }
  std::memcpy(out.bytes.data() + out.used, text.data(), text.size());
  out.used += text.size();
}
