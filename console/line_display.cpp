// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/line_display.h"

#include <algorithm>
#include <string>

#include "console/line_changes.h"
#include "console/typed_display.h"

namespace {

bool before(screen_place a, screen_place b) { return a.row < b.row || (a.row == b.row && a.column < b.column); }

bool same_place(screen_place a, screen_place b) { return a.row == b.row && a.column == b.column; }

// The columns c takes where it starts at column. A Tab is the blanks to
// the next stop, as far as the last column and no further, where a
// terminal's own Tab stops.
std::size_t width_at(const line_editor& editor, const typed_character& c, std::size_t column) {
  if (!is_tab(c)) {
    return c.columns;
  }
  const std::size_t stop = next_tab_stop(column);
  const std::size_t columns = editor.shape.columns;
  return (columns != 0 ? std::max(column, std::min(stop, columns - 1)) : stop) - column;
}

// A wide character that does not fit in the room left on its row: the
// terminal leaves that room empty and shows it on the next row.
bool goes_to_the_next_row(const line_editor& editor, screen_place place, const typed_character& c) {
  return editor.shape.columns != 0 && c.name == key_name::character && !is_tab(c) &&
         c.columns > editor.shape.columns - place.column;
}

// Where the next character starts after c, which starts at place: along
// the row, and where a screen's width is known, on to the next rows (caret
// forms wrap as their letters do). A wide character in a window narrower
// than it has a row of its own.
screen_place place_after(const line_editor& editor, screen_place place, const typed_character& c) {
  const std::size_t width = width_at(editor, c, place.column);
  const std::size_t columns = editor.shape.columns;
  if (columns == 0) {
    return {place.row, place.column + width};
  }
  if (goes_to_the_next_row(editor, place, c)) {
    const std::size_t row = place.row + (place.column > 0 ? 1 : 0);
    return width >= columns ? screen_place{row + 1, 0} : screen_place{row, width};
  }
  const std::size_t end = place.column + width;
  return {place.row + end / columns, end % columns};
}

// Shows a character at place: blanks for a Tab; blanks to the row's end
// before a wide one that goes to the next row.
void show_character(const line_editor& editor, screen_place place, const typed_character& c, std::string& shown) {
  if (is_plain(c)) {
    shown.push_back(c.bytes[0]);
    return;
  }
  if (is_tab(c)) {
    shown.append(width_at(editor, c, place.column), ' ');
    return;
  }
  if (goes_to_the_next_row(editor, place, c) && place.column > 0) {
    shown.append(editor.shape.columns - place.column, ' ');
  }
  append_shown(shown, c.text(), c.name);
}

// Takes the cursor onto the next row where the terminal holds it at the
// end of a full one, waiting to wrap: from there it is at a known place.
void settle_wrap(line_editor& editor, std::string& shown) {
  if (editor.pending_wrap) {
    shown.push_back('\n');
    editor.pending_wrap = false;
  }
}

// Moves the terminal's cursor: up and right by the terminal's sequences,
// down by line ends (onto rows the answer already has), left by
// backspaces.
void move_cursor(line_editor& editor, screen_place to, std::string& shown) {
  settle_wrap(editor, shown);
  screen_place& from = editor.shown_cursor;
  for (; from.row > to.row; --from.row) {
    shown.append(editor.shape.up);
  }
  for (; from.row < to.row; ++from.row) {
    shown.push_back('\n');
    from.column = 0;
  }
  for (; from.column > to.column; --from.column) {
    shown.push_back('\b');
  }
  for (; from.column < to.column; ++from.column) {
    shown.append(editor.shape.right);
  }
}

}  // namespace

std::size_t cluster_start(const line_editor& editor, std::size_t index) {
  while (index > 0 && index < editor.line.size() && joins_the_one_before(editor.line[index])) {
    --index;
  }
  return index;
}

std::size_t cluster_end(const line_editor& editor, std::size_t index) {
  while (index < editor.line.size() && joins_the_one_before(editor.line[index])) {
    ++index;
  }
  return index;
}

screen_place place_of(line_editor& editor, std::size_t index) {
  std::vector<screen_place>& places = editor.places;
  while (places.size() <= index) {
    const std::size_t last = places.size() - 1;
    places.push_back(place_after(editor, places[last], editor.line[last]));
  }
  return places[index];
}

void forget_the_screen(line_editor& editor, const screen_shape& shape, std::size_t start_column) {
  editor.shape = shape;
  editor.cursor_moves = !shape.up.empty() && !shape.right.empty() && !shape.clear_to_end.empty();
  if (!can_move(editor)) {
    editor.shape.columns = 0;  // a backspace cannot go up a row: no rows to count
  }
  editor.start_column = editor.shape.columns != 0 ? start_column % editor.shape.columns : start_column;
  editor.places.assign(1, screen_place{0, editor.start_column});
  editor.shown_cursor = editor.places[0];
  editor.shown_end = editor.places[0];
  editor.pending_wrap = false;
  editor.unshown = false;
}

void forget_places_from(line_editor& editor, std::size_t first) {
  editor.places.resize(std::min(editor.places.size(), first + 1));
}

void move_cursor_to(line_editor& editor, std::size_t index, std::string& shown) {
  move_cursor(editor, place_of(editor, index), shown);
}

void redraw_from(line_editor& editor, std::size_t first, std::string& shown) {
  // A mark is drawn again with the character it joins, never on its own.
  first = cluster_start(editor, first);
  screen_place place = place_of(editor, first);
  move_cursor(editor, place, shown);
  // The terminal holds the cursor at the last column when the last
  // character that took room filled its row.
  bool filled_a_row = false;
  for (std::size_t i = first; i < editor.line.size(); ++i) {
    show_character(editor, place, editor.line[i], shown);
    const screen_place next = place_of(editor, i + 1);
    if (!same_place(next, place)) {
      filled_a_row = next.column == 0;
    }
    place = next;
  }
  editor.pending_wrap = filled_a_row;
  editor.shown_cursor = place;
  if (before(place, editor.shown_end)) {
    settle_wrap(editor, shown);
    shown.append(editor.shape.clear_to_end);
  }
  editor.shown_end = place;
  editor.unshown = false;
  move_cursor_to(editor, editor.cursor, shown);
}

void show_plain_appended(line_editor& editor, std::string& shown) {
  if (editor.places.size() != editor.line.size()) [[unlikely]] {
    // The places are not known up to it: worked out as for any character.
    show_appended(editor, editor.line.size() - 1, shown);
    return;
  }
  const typed_character& c = editor.line.back();
  const screen_place place = place_after(editor, editor.places.back(), c);
  editor.places.push_back(place);
  shown += static_cast<char>(c.bytes[0]);
  editor.pending_wrap = place.column == 0;
  editor.shown_end = place;
  editor.shown_cursor = place;
}

void show_appended(line_editor& editor, std::size_t first, std::string& shown) {
  for (std::size_t i = first; i < editor.line.size(); ++i) {
    show_character(editor, editor.shown_end, editor.line[i], shown);
    const screen_place place = place_of(editor, i + 1);
    if (!same_place(place, editor.shown_end)) {
      editor.pending_wrap = place.column == 0;
    }
    editor.shown_end = place;
    editor.shown_cursor = place;
  }
}

void erase_last_plainly(line_editor& editor, std::string& shown) {
  const typed_character c = editor.line.back();
  const screen_place start = place_of(editor, editor.line.size() - 1);
  const std::size_t width = editor.shown_end.column - std::min(editor.shown_end.column, start.column);
  editor.line.pop_back();
  editor.bytes -= c.length;
  forget_places_from(editor, editor.line.size());
  for (std::size_t i = 0; i < width; ++i) {
    shown.append(is_tab(c) ? "\b" : "\b \b");
  }
  editor.cursor = editor.line.size();
  editor.shown_end = start;
  editor.shown_cursor = start;
}

bool erases_plainly(line_editor& editor, std::size_t first) {
  if (!can_move(editor)) {
    return true;  // only at the end of the line, where the cursor always is
  }
  return !editor.unshown && editor.cursor == editor.line.size() && same_place(editor.shown_cursor, editor.shown_end) &&
         place_of(editor, first).row == editor.shown_end.row;
}

std::string line_shown(const line_editor& editor) {
  std::string shown;
  // Most answers are plain characters of one column: shown as typed.
  if (std::all_of(editor.line.begin(), editor.line.end(), is_plain)) {
    append_bytes(editor.line, shown);
    return shown;
  }
  screen_place place{0, editor.start_column};
  for (const typed_character& c : editor.line) {
    show_character(editor, place, c, shown);
    place = place_after(editor, place, c);
  }
  return shown;
}
