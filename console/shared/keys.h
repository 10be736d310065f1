// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Keys as a terminal sends them, decoded once: a character (one byte, or a
// UTF-8 run of up to four), a control character, or an escape sequence (an
// arrow, a function key, Home, Delete, Alt-x), which is one key however many
// bytes it takes. What both sides need: the console names the keys with
// its bindings (console/key_bindings.h) and shows them as typed
// (console/typed_display.h); the platform asks where a key ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr char escape_key = '\x1b';

// What a key does in an answer.
enum class key_name : std::uint8_t {
  character,        // a character of the player's character set, typed in
  control,          // a control character taken in with lnext: typed in, in caret notation
  not_a_character,  // bytes of no character, or C1 controls: typed in, as cat -v shows them
  enter,
  end_of_input,  // on an empty line; on any other, it deletes under the cursor
  erase_back,
  erase_forward,
  kill_back,
  kill_forward,
  kill_word_back,
  kill_word_forward,
  yank,
  yank_rotate,     // the kill before the one just yanked, in its place
  yank_last_word,  // the last word of an earlier answer
  transpose,
  undo,
  search_back,
  abort,  // gives up a search; elsewhere only the bell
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
  unbound,  // a key with no meaning here (a function key, Alt-x, Escape): the bell
};

constexpr char delete_key = '\x7f';
constexpr std::size_t delete_slot = 32;

// What each control character (0 to 31, and DEL in delete_slot) does.
struct key_bindings {
  std::array<key_name, 33> control{};
};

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

// How many bytes of keys are whole keys: all of them, or all but the last
// key's start, cut short.
std::size_t whole_keys_length(std::string_view keys, bool single_byte = false);
