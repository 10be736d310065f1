// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/key_bindings.h"

namespace {

// Keeps the table of what each control key does in an answer: the defaults are filled in once, and
// each caller gets a copy to lay a terminal's own keys over with bind_key. The slot is the byte
// itself, which control works out by keeping a letter's low five bits: 'A' is 0x41, so Ctrl-A is
// slot 1.
constexpr char control(char letter) { return static_cast<char>(letter & 0x1F); }

key_bindings readline_bindings() {
  key_bindings bindings;
  // Filled first, so that a control key with no line below reads as unbound.
  bindings.control.fill(key_name::unbound);
  const auto bind = [&](char key, key_name name) { bind_key(bindings, key, name); };
  bind('\t', key_name::character);
  bind('\r', key_name::enter);
  bind('\n', key_name::enter);
  bind(control('A'), key_name::home);
  bind(control('B'), key_name::left);
  bind(control('D'), key_name::end_of_input);
  bind(control('E'), key_name::end);
  bind(control('F'), key_name::right);
  bind(control('G'), key_name::abort);
  bind(control('H'), key_name::erase_back);
  bind(control('K'), key_name::kill_forward);
  bind(control('L'), key_name::redraw);
  bind(control('N'), key_name::history_forward);
  bind(control('P'), key_name::history_back);
  bind(control('R'), key_name::search_back);
  bind(control('T'), key_name::transpose);
  bind(control('U'), key_name::kill_back);
  bind(control('V'), key_name::literal_next);
  bind(control('W'), key_name::kill_word_back);
  bind(control('Y'), key_name::yank);
  bind(control('_'), key_name::undo);
  bind(delete_key, key_name::erase_back);
  return bindings;
}

}  // namespace

// Made once: every answer's bindings begin from them.
key_bindings default_bindings() {
  static const key_bindings defaults = readline_bindings();
  return defaults;
}

// The last binding of a key wins, but other keys of the same name stay: a terminal with its own
// erase key still erases with Ctrl-H. Bytes from 0x20 up, delete_key aside, are ignored, which
// keeps the index in range.
void bind_key(key_bindings& bindings, char key, key_name name) {
  const auto byte = static_cast<unsigned char>(key);
  if (key == delete_key) {
    bindings.control[delete_slot] = name;
  } else if (key != '\0' && byte < 0x20) {
    bindings.control[byte] = name;
  }
}
