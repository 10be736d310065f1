// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// What the console makes of each key a terminal sends, for a porter or a
// player asking what their Backspace sends: the program tolvi-keys.
#pragma once

// With the console started (at a terminal, in the game's own mode), shows
// each key as it comes, a line each: the name the game's decoder gives it
// and its bytes (ESC, the printable ones as they are, the rest in hex).
// Until the input ends, or Ctrl-C ends the program as it ends the game.
void show_keys();
