// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The escape sequences of a POSIX terminal: what clears its window and what
// takes it to its alternate screen and back.
#pragma once

#include <string>
#include <string_view>

struct terminal_sequences {
  std::string clear;  // home the cursor and empty the window
  std::string enter;  // to the alternate screen
  std::string leave;  // back to the shell's screen
};

// For the terminal that TERM names, from the terminfo database, or from a
// table of xterm-like terminals in a build without terminfo. A sequence the
// terminal has not got is empty; an unknown terminal, TERM=dumb and no TERM
// at all have none.
terminal_sequences sequences_for_terminal();

// A terminal that cannot clear starts each screen after a blank line, as a
// teletype would.
constexpr std::string_view teletype_clear = "\n";
