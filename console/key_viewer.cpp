// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The key viewer: the game's own reads and decoder, and a line for each key.
#include "console/key_viewer.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/platform/platform.h"
#include "console/shared/keys.h"
#include "console/streams.h"
#include "console/typing.h"

namespace {

// What the key does in an answer, said as the key a player would press.
std::string_view label_of(key_name name) {
  // There is no default label, so a compiler that checks switches over enums can point out a
  // key_name added without a text here. The views returned are of string literals and stay valid
  // for the whole run.
  switch (name) {
    case key_name::character:
      return "character";
    case key_name::control:
      return "control (typed in as ^X)";
    case key_name::not_a_character:
      return "not a character (typed in as M-x)";
    case key_name::enter:
      return "Enter";
    case key_name::end_of_input:
      return "end of input, or delete (Ctrl-D)";
    case key_name::erase_back:
      return "Backspace";
    case key_name::erase_forward:
      return "Delete";
    case key_name::kill_back:
      return "kill to the start (Ctrl-U)";
    case key_name::kill_forward:
      return "kill to the end (Ctrl-K)";
    case key_name::kill_word_back:
      return "kill a word back (Ctrl-W)";
    case key_name::kill_word_forward:
      return "kill a word on (Alt-D)";
    case key_name::yank:
      return "yank (Ctrl-Y)";
    case key_name::yank_rotate:
      return "yank the kill before (Alt-Y)";
    case key_name::yank_last_word:
      return "the last word of an answer before (Alt-.)";
    case key_name::transpose:
      return "transpose (Ctrl-T)";
    case key_name::undo:
      return "undo (Ctrl-_)";
    case key_name::search_back:
      return "search back (Ctrl-R)";
    case key_name::abort:
      return "abort (Ctrl-G)";
    case key_name::left:
      return "Left";
    case key_name::right:
      return "Right";
    case key_name::word_left:
      return "a word left (Alt-B)";
    case key_name::word_right:
      return "a word right (Alt-F)";
    case key_name::home:
      return "Home";
    case key_name::end:
      return "End";
    case key_name::history_back:
      return "Up (history)";
    case key_name::history_forward:
      return "Down (history)";
    case key_name::redraw:
      return "redraw (Ctrl-L)";
    case key_name::literal_next:
      return "the next key as it is (Ctrl-V)";
    case key_name::unbound:
      return "unbound";
  }
  // Reached only by a value that none of the cases names.
  return "unbound";
}

// ESC, a printable ASCII byte as it is, any other in two hex digits.
void write_bytes(std::string_view bytes) {
  // Each byte gets a blank before it, so the bytes stand apart from the label and from each other:
  // ä in UTF-8 comes out as " c3 a4".
  constexpr std::string_view hex = "0123456789abcdef";
  for (const char byte : bytes) {
    // A plain char may be signed: without the cast a byte from 0x80 up could be negative, and the
    // range test and the hex digits would go wrong.
    const auto value = static_cast<unsigned char>(byte);
    write_text(" ");
    if (byte == escape_key) {
      write_text("ESC");
    } else if (value > 0x20 && value < 0x7f) {
      // A space is left to the hex branch, as 20, since on its own it could not be seen.
      write_text(std::string_view(&byte, 1));
    } else {
      // The high four bits give the first digit and the low four the second. The pair has no
      // ending null, so its length goes along with it.
      const std::array<char, 2> digits{hex[value >> 4U], hex[value & 0xfU]};
      write_text(std::string_view(digits.data(), digits.size()));
    }
  }
}

}  // namespace

void show_keys() {
  // Taken once before the loop: a key rebound in the terminal during the run is not picked up.
  const key_bindings bindings = bindings_of_this_terminal();
  const bool single_byte = platform_uses_latin1();
  write_text("Press keys; Ctrl-C ends.\n");
  std::array<char, 256> burst{};
  for (;;) {
    // The read below waits for a key, so the lines of the last burst, and at first the greeting,
    // have to be out before it.
    flush_output();
    const io_attempt got =
        retry_until_done(stream::input, [&] { return platform_read_some(burst.data(), burst.size()); });
    // A failed read and the end of the input (done, with no bytes) both end the viewer.
    if (got.status != io_status::done || got.count == 0) {
      return;
    }
    std::string_view keys(burst.data(), got.count);
    // One read can bring several keys, and each gets its own line. The burst is used up before the
    // next read writes over it, and nothing is carried across. Each turn has to take at least one
    // byte, or the loop would not end.
    while (!keys.empty()) {
      const decoded_key key = decode_arrived_key(keys, bindings, single_byte);
      write_text(label_of(key.name));
      write_bytes(keys.substr(0, key.length));
      write_text("\n");
      keys.remove_prefix(key.length);
    }
  }
}
