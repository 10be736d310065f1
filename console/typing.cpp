// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Every key is taken here, echoed as the editor says and mended there, so
// everything on the screen is what the game wrote and everything typed
// ahead can still be mended.
//
// Keys are taken only while a read waits for its answer: what was typed
// before is the start of that answer's line, shown at its place; a line
// already ended by Enter is shown at its own prompt, then taken. One line
// at a time goes to the game's input, which reads it by the usual rules.
#include "console/typing.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/console.h"
#include "console/key_bindings.h"
#include "console/line_editor.h"
#include "console/platform/platform.h"
#include "console/shared/keys.h"
#include "console/streams.h"
#include "console/typed_display.h"

namespace {

// At most this much is taken from the terminal at once: under a flood of
// keys the game holds no more than this ahead of what it has answered.
constexpr std::size_t keys_chunk = 4096;

void show(std::string& shown) {
  write_typed(shown);
  shown.clear();
}

// The keys typed and not yet taken, reading more when there are none; empty
// at the end of input. While it waits, a screen drawn again gets the answer
// shown again.
std::string_view keys_ahead() {
  console_streams& s = streams();
  if (s.keys_pos < s.keys.size()) {
    return std::string_view(s.keys).substr(s.keys_pos);
  }
  s.keys.clear();
  s.keys_pos = 0;
  // One buffer for the run: a read's own would be cleared at every key.
  static std::array<char, keys_chunk> chunk{};
  for (;;) {
    // The player sees everything so far before the game waits for a key.
    flush_output();
    if (platform_screen_redrawn()) {
      std::string shown;
      show_again(the_line_editor, platform_screen_shape(), shown);
      show(shown);
      continue;
    }
    const io_attempt got = platform_read_some(chunk.data(), chunk.size());
    if (got.status == io_status::interrupted) {
      continue;
    }
    if (got.status == io_status::would_block) {
      platform_wait_until_ready(stream::input);
      continue;
    }
    if (got.status == io_status::failed) {
      platform_exit_with_error("read error", got.error);
    }
    s.keys.assign(chunk.data(), got.count);
    return s.keys;
  }
}

// The answer is done: the screen's memory gets it as it is shown.
void end_answer(std::string_view line_end) {
  std::string shown = line_shown(the_line_editor);
  shown.append(line_end);
  platform_answer_done(shown, the_console_output.used);
}

}  // namespace

key_bindings bindings_of_this_terminal() {
  key_bindings bindings = default_bindings();
  const editing_keys own = platform_editing_keys();
  bind_key(bindings, own.erase, key_name::erase_back);
  bind_key(bindings, own.kill, key_name::kill_back);
  bind_key(bindings, own.word_erase, key_name::kill_word_back);
  bind_key(bindings, own.end_of_input, key_name::end_of_input);
  // ^R, rprnt's usual key, stays readline's search, as in bash.
  if (own.reprint != '\x12') {
    bind_key(bindings, own.reprint, key_name::redraw);
  }
  bind_key(bindings, own.literal_next, key_name::literal_next);
  if (!own.input_can_end) {
    // The key still deletes under the cursor; it never ends the input.
    for (key_name& name : bindings.control) {
      name = name == key_name::end_of_input ? key_name::erase_forward : name;
    }
  }
  return bindings;
}

// As whole_first_key_length: a key's length does not depend on what it is
// bound to.
std::size_t arrived_first_key_length(std::string_view keys) {
  constexpr key_bindings any_bindings{};
  return keys.empty() ? 0 : decode_arrived_key(keys, any_bindings, platform_uses_latin1()).length;
}

bool type_line(std::size_t start_column) {
  console_streams& s = streams();
  line_editor& editor = the_line_editor;
  if (s.input_ended) {
    return false;
  }
  // Made from what the platform says (a few dozen bytes) at each new
  // burst of keys, so that keys set while the game was stopped (stty erase
  // ^X, then fg) count at once.
  key_bindings bindings{};
  bool bound = false;
  const bool single_byte = platform_uses_latin1();
  begin_line(editor, start_column, platform_screen_shape(), single_byte);
  // The prompt and what is typed ahead go out together, in one write.
  platform_answer_begins(the_console_output.used);
  std::string shown;
  for (;;) {
    const std::string_view ahead = keys_ahead();
    if (!bound || s.keys_pos == 0) {
      bindings = bindings_of_this_terminal();
      bound = true;
    }
    if (ahead.empty()) {
      // The terminal is gone: what was typed is the last of the input.
      append_line_text(editor, s.input);
      s.input_ended = true;
      end_answer("");
      return !editor.line.empty();
    }
    // What has arrived is all that is on its way: the back-end waits for
    // the rest of a key.
    const decoded_key key = decode_arrived_key(ahead, bindings, single_byte);
    s.keys_pos += key.length;
    const bool more_keys_coming = key.length < ahead.size();
    const edit_outcome outcome = feed_key(editor, ahead.substr(0, key.length), key.name, shown, more_keys_coming);
    show(shown);
    switch (outcome) {
      case edit_outcome::editing:
        break;
      case edit_outcome::redraw_wanted:
        flush_output();
        if (platform_redraw_screen()) {
          show_again(editor, platform_screen_shape(), shown);
          show(shown);
        }
        break;
      case edit_outcome::line_ended:
        append_line_text(editor, s.input);
        s.input.push_back('\n');
        end_answer("\n");
        return true;
      case edit_outcome::input_ended:
        s.input_ended = true;
        end_answer("");
        return false;
    }
  }
}

void show_typed_ahead_on_terminal() {
  const console_streams& s = streams();
  std::string_view ahead = std::string_view(s.input).substr(s.input_pos);
  const std::size_t first = ahead.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string_view::npos) {
    return;
  }
  ahead.remove_prefix(first);
  const bool single_byte = platform_uses_latin1();
  static const key_bindings shown_as_typed = [] {
    key_bindings bindings;
    bindings.control.fill(key_name::control);
    bind_key(bindings, '\t', key_name::character);
    bind_key(bindings, '\n', key_name::character);
    bind_key(bindings, '\r', key_name::character);
    return bindings;
  }();
  std::string shown;
  while (!ahead.empty()) {
    decoded_key key = decode_arrived_key(ahead, shown_as_typed, single_byte);
    if (ahead[0] == escape_key) {
      key = {key_name::control, 1};  // the escape itself in caret notation, the rest as typed
    }
    append_shown(shown, ahead.substr(0, key.length), key.name);
    ahead.remove_prefix(key.length);
  }
  write_typed(shown);
}
