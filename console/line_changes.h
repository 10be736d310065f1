// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The one way the line being edited changes: some characters replaced by
// others, remembered for undo, and shown (at once at the line's end, with
// the burst's last key elsewhere). Internal to the line editor.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "console/line_editor.h"

// How a change is remembered for undo.
enum class undo_as {
  own,                  // undone on its own
  with_the_one_before,  // undone together with the change before it
  typing,               // a typed character: joined to the ones typed just before it
  not_at_all,           // an undo itself, or a line recalled whole
};

constexpr char bell = '\a';

// Replaces count characters at at with added, and puts the cursor at
// cursor_after; where the cursor cannot move, the line is changed only at
// its end and the cursor stays there.
void change_line(line_editor& editor, std::size_t at, std::size_t count, std::span<const typed_character> added,
                 std::size_t cursor_after, undo_as how, std::string& shown);

// The usual key, a plain character typed at the end of a line shown as it
// is, put in and shown as change_line would, without its general case;
// false, with nothing done, for any other.
bool typed_at_the_end(line_editor& editor, const typed_character& c, std::string& shown);

// The whole line replaced by another (an earlier answer, a search's find),
// redrawn from the first character that differs, the cursor at cursor.
void replace_line(line_editor& editor, const typed_line& line, std::size_t cursor, std::string& shown);

// Moves the cursor to character at.
void move_to(line_editor& editor, std::size_t at, std::string& shown);

// Takes back the last change (the bell if there is none).
void undo_change(line_editor& editor, std::string& shown);

// Shows what the keys so far changed inside the line.
void show_changes(line_editor& editor, std::string& shown);

// Whether c can stand at at: a mark needs a letter of the answer before
// it. With none (at the start, after a Tab or a key in caret form) it
// would join whatever the screen has there, the prompt's last letter or a
// blank.
bool can_stand_at(const line_editor& editor, std::size_t at, const typed_character& c);

// The bytes of some characters.
std::size_t bytes_of(std::span<const typed_character> characters);

// Appends the characters' bytes as they were typed.
void append_bytes(std::span<const typed_character> characters, std::string& text);

// A character of the line, made from its bytes and measured once, by the
// screen's widths.
typed_character character_of(const line_editor& editor, std::string_view bytes, key_name name);

// Whether two characters are the same bytes, and whether one is a blank
// (a space or a Tab), as words are told apart.
bool same_text(const typed_character& a, const typed_character& b);
bool is_blank(const typed_character& c);
