// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Keys as a terminal sends them, decoded once: a character (one byte, or a
// UTF-8 run of up to four), a control character, or an escape sequence (an
// arrow, a function key, Home, Delete, Alt-x), which is one key however many
// bytes it takes. One table names the keys; the platform adds its own (the
// terminal's stty keys) to the console's defaults. Also the one column rule
// and the one way of showing what cannot be shown as it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/shared/utf8.h"

constexpr char escape_key = '\x1b';

// Where a Tab typed or written at column takes the cursor: the next of a
// terminal's stops, every eight columns.
constexpr std::size_t next_tab_stop(std::size_t column) {
  constexpr std::size_t tab_width = 8;
  return (column / tab_width + 1) * tab_width;
}

// What a key does in an answer.
enum class key_name : std::uint8_t {
  character,        // a character of the player's character set, typed in
  control,          // a control character with no other meaning: typed in, in caret notation
  not_a_character,  // bytes of no character, or C1 controls: typed in, as cat -v shows them
  enter,
  end_of_input,
  erase_back,
  erase_forward,
  kill_back,
  kill_forward,
  erase_word_back,
  left,
  right,
  word_left,
  word_right,
  home,
  end,
  history_back,
  history_forward,
  redraw,
  literal_next,
  unbound,  // an escape sequence or Alt-x with no meaning here: nothing happens
};

// What each control character (0 to 31, and DEL as 32) does.
struct key_bindings {
  std::array<key_name, 33> control{};
};

// readline's default bindings of the keys that fit a one-line answer.
key_bindings default_bindings();

// A terminal's own key (stty's erase, kill, ...) bound on top of the
// defaults; '\0', a key switched off, binds nothing.
void bind_key(key_bindings& bindings, char key, key_name name);

struct decoded_key {
  key_name name;
  std::size_t length;  // bytes; 0 when the bytes hold only the start of a key
};

// The first key of bytes (not empty). single_byte: the character set has a
// byte a character (ISO-8859-1), not UTF-8.
decoded_key decode_key(std::string_view bytes, const key_bindings& bindings, bool single_byte);

// The first key of what has arrived, when nothing more is on its way: a key
// cut short is a key of its own, the start of an escape sequence meaning
// nothing and the start of a character being no character.
decoded_key decode_arrived_key(std::string_view bytes, const key_bindings& bindings, bool single_byte);

// How many bytes the first key takes if the whole of it is there, or 0 when
// keys holds only the start of one (an escape sequence or a character cut
// short, the rest perhaps on its way).
std::size_t whole_first_key_length(std::string_view keys, bool single_byte = false);

// The columns a printable character takes, as the screen counts them.
using character_columns = std::size_t (*)(char32_t point);

// The columns a typed character takes on the screen: what its caret or
// cat -v form takes for what has one, one a byte in a single-byte
// character set, and columns_of's count (Unicode's where it is null) for a
// UTF-8 character. A Tab is the caller's, as its width depends on where it
// stands.
std::size_t typed_width(std::string_view character, key_name name, bool single_byte, character_columns columns_of);

// Appends a typed character as it is shown: as it is, a control character
// in caret notation (^A), anything else as cat -v shows it (M-^[), so that
// nothing typed can act on the terminal.
void append_shown(std::string& shown, std::string_view character, key_name name);
