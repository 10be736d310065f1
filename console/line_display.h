// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The line being edited on the screen: where each of its characters
// stands, and the bytes that take the screen from what it shows to what
// the line holds. The screen is kept in step by one rule: a change redraws
// the line from the first character it touched, erases what is left of
// the old one and moves the cursor back; typing and erasing at the end,
// the common case, is one character's bytes. Rows are counted where the
// screen's width is known, so a long answer that wrapped is erased and
// moved in across the right edge. Internal to the line editor.
#pragma once

#include <cstddef>
#include <string>

#include "console/line_editor.h"

// Whether the cursor can go up and right and the screen be erased; without
// that a line is typed and erased at its end only.
// Asked at every key, so defined here, where each use sees it.
inline bool can_move(const line_editor& editor) { return editor.cursor_moves; }

inline bool is_tab(const typed_character& c) { return c.length == 1 && c.bytes[0] == '\t'; }

// Most of what is typed: one byte, one column, shown as it is and fitting
// any room left on a row.
inline bool is_plain(const typed_character& c) {
  return c.length == 1 && c.columns == 1 && c.name == key_name::character && c.bytes[0] != '\t';
}

// A character of no width of its own (a combining mark): it joins the one
// before it, and the two move, erase and are deleted as one.
inline bool joins_the_one_before(const typed_character& c) {
  return c.name == key_name::character && !is_tab(c) && c.columns == 0;
}

// The first character of the one that index is part of, and the first
// after it.
std::size_t cluster_start(const line_editor& editor, std::size_t index);
std::size_t cluster_end(const line_editor& editor, std::size_t index);

// Where the character at index starts (index line.size(): where the line
// ends), from what is known of the places before it.
screen_place place_of(line_editor& editor, std::size_t index);

// Nothing of the line is known to be on the screen yet: it is drawn from
// start_column on a screen of shape.
void forget_the_screen(line_editor& editor, const screen_shape& shape, std::size_t start_column);

// The line changed from character first on: the places past it are
// worked out again.
void forget_places_from(line_editor& editor, std::size_t first);

// Puts the terminal's cursor at the start of character index.
void move_cursor_to(line_editor& editor, std::size_t index, std::string& shown);

// Writes the line from character first on, erases what was shown past its
// new end, and puts the cursor back where it belongs.
void redraw_from(line_editor& editor, std::size_t first, std::string& shown);

// Shows the characters from first on, appended at the end of a line the
// screen shows up to first, with the cursor there.
void show_appended(line_editor& editor, std::size_t first, std::string& shown);

// Shows a plain character just put on the end of a line shown up to it:
// the common key, its place worked out at once where the places before it
// are known.
void show_plain_appended(line_editor& editor, std::string& shown);

// Takes the line's last character off the screen where the cursor stands
// after it, by the terminal's own backspace and blank (a Tab's blanks are
// blank already), then off the line.
void erase_last_plainly(line_editor& editor, std::string& shown);

// Whether taking the characters from first on off the line's end can be
// done by erase_last_plainly: the cursor and the screen are at the end,
// and where the cursor can move, all of it is on the last row.
bool erases_plainly(line_editor& editor, std::size_t first);
