// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Answers typed at a terminal whose keys come raw: the console's side of
// the line editor, which takes the keys, feeds the editor, writes what it
// shows and hands finished lines to the reads. Internal to the console.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/line_editor.h"
#include "console/platform/platform.h"
#include "console/shared/keys.h"

// Takes the keys of one answer, typed from start_column on, and adds its
// line (with its line end, if Enter ended it) to the game's input. False
// at the end of input, and at every read after it.
bool type_line(std::size_t start_column);

// The answer being typed at this run's terminal, and its earlier ones: made
// before main runs, reached without a call.
inline line_editor the_line_editor{};

// readline's bindings with this terminal's own keys (stty's) on top, made
// anew at each call from what the platform says.
key_bindings bindings_of_this_terminal();

// How many bytes the first of the keys typed takes, when nothing more is on
// its way (as decode_arrived_key takes it): a key cut short by the end of
// what has arrived is all of them.
std::size_t arrived_first_key_length(std::string_view keys);

// On a terminal, shows at the answer's place what the player typed earlier
// and the coming read will take first (keys typed after the one that ended
// a wait, the rest of a line that answered an earlier prompt), so that no
// answer is taken unseen. Inline, as a piped game asks it at every read.
void show_typed_ahead_on_terminal();
inline void show_typed_ahead() {
  if (platform_input_is_terminal() && platform_output_is_terminal()) {
    show_typed_ahead_on_terminal();
  }
}
