// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The console primitives every screen is drawn with. Nothing outside this
// folder knows about terminals, pipes or platforms.
#pragma once

#include <string>
#include <string_view>

#include "console/output.h"  // write_text, inline where the game writes its texts

// Sets the console up for a run; main calls it first.
void start_console();

// Writes out what is left and puts the terminal back; main calls it last.
void finish_console();

// Starts a fresh screen: clears a terminal, or marks the screen's start with
// a form feed when the output is a pipe or a file.
void clear_screen();

// Shows the key prompt and waits for one fresh key press on a terminal. With
// input that is not a terminal it only shows the prompt. Never takes anything
// from the input the reads see.
void wait_for_key();

// Appends the game's text (UTF-8) to the output: inline, in output.h.

// General notation with six significant digits, as printf's "%g".
void write_number(double value);

// Makes everything written so far visible.
void flush_output();

// A game begins or ends: where leaving the console would throw a game away
// unasked (a page), leaving asks first while one is under way.
void mark_game_under_way(bool under_way);

enum class read_outcome {
  number,        // a number was read
  not_a_number,  // nothing readable there; the rest of its line was dropped
  end_of_input,  // nothing but white space was left
};

struct choice_read {
  read_outcome outcome;
  int value;  // 0 unless a number was read
};

struct amount_read {
  read_outcome outcome;
  double value;  // 0 unless a number was read
};

// A whole number that fits an int, after any white space.
choice_read read_choice();

// A decimal number with an optional exponent, after any white space.
amount_read read_amount();
