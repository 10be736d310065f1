// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The escape sequences of a POSIX terminal: what clears its window, what
// takes it to its alternate screen and back, and what the line editor moves
// the cursor with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct terminal_sequences {
  std::string clear;         // home the cursor and empty the window
  std::string enter;         // to the alternate screen
  std::string leave;         // back to the shell's screen
  std::string up;            // the cursor up a row, in its column
  std::string right;         // the cursor right a column
  std::string clear_to_end;  // erase from the cursor to the end of the window
  std::size_t columns = 0;   // the terminal's width by its description, 0 when not given
};

// For the terminal that TERM names, from the terminfo database; where the
// database does not know the name (or the build has none), xterm's own for
// the terminals that speak as xterm does: any xterm-*, xterm-kitty,
// xterm-ghostty, alacritty, foot, wezterm, st and st-*, screen, tmux and
// rxvt. A sequence the terminal has not got is empty; an unknown terminal,
// TERM=dumb and no TERM at all have none.
terminal_sequences sequences_for_terminal();
