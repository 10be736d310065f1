// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The line editor. The screen is kept in step with the line by one rule:
// every change redraws the line from the first character it touched, then
// erases what is left of the old one and moves the cursor back; typing and
// erasing at the end, the common case, is one character's bytes. Rows are
// counted where the screen's width is known, so a long answer that wrapped
// is erased and moved in across the right edge.
#include "console/line_editor.h"

#include <algorithm>
#include <string>

#include "console/typed_display.h"

namespace {

constexpr char bell = '\a';

// ===== The screen: where each character of the line is =====

bool can_move(const line_editor& editor) {
  return !editor.shape.up.empty() && !editor.shape.right.empty() && !editor.shape.clear_to_end.empty();
}

bool before(screen_place a, screen_place b) { return a.row < b.row || (a.row == b.row && a.column < b.column); }

bool same_place(screen_place a, screen_place b) { return a.row == b.row && a.column == b.column; }

bool is_tab(const typed_character& c) { return c.text() == "\t"; }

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

// A character of no width of its own (a combining mark): it joins the one
// before it, and the two move, erase and are deleted as one.
bool joins_the_one_before(const typed_character& c) {
  return c.name == key_name::character && !is_tab(c) && c.columns == 0;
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
  if (is_tab(c)) {
    shown.append(width_at(editor, c, place.column), ' ');
    return;
  }
  if (goes_to_the_next_row(editor, place, c) && place.column > 0) {
    shown.append(editor.shape.columns - place.column, ' ');
  }
  append_shown(shown, c.text(), c.name);
}

// The first character of the one that index is part of, and the first
// after it.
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

// A mark joins a letter of the answer before it. With none (at the start,
// after a Tab or a key in caret form) it would join whatever the screen
// has there, the prompt's last letter or a blank: it is refused, as a line
// too long is.
bool has_a_letter_to_join(const line_editor& editor, const typed_character& c) {
  if (!joins_the_one_before(c)) {
    return true;
  }
  if (editor.cursor == 0) {
    return false;
  }
  const typed_character& base = editor.line[cluster_start(editor, editor.cursor - 1)];
  return base.name == key_name::character && !is_tab(base) && !joins_the_one_before(base);
}

screen_place place_of(const line_editor& editor, std::size_t characters) {
  screen_place place{0, editor.start_column};
  for (std::size_t i = 0; i < characters; ++i) {
    place = place_after(editor, place, editor.line[i]);
  }
  return place;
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

// Writes the line from character first on, erases what was shown past its
// new end, and puts the cursor back where it belongs.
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
    const screen_place next = place_after(editor, place, editor.line[i]);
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
  move_cursor(editor, place_of(editor, editor.cursor), shown);
}

// ===== Changing the line =====

// Takes the last character off the line and off the screen, where the
// cursor cannot move: back over it and blanked (a Tab's blanks are blank
// already).
void erase_last_plainly(line_editor& editor, std::string& shown) {
  const typed_character c = editor.line.back();
  const screen_place start = place_of(editor, editor.line.size() - 1);
  const std::size_t width = editor.shown_end.column - std::min(editor.shown_end.column, start.column);
  editor.line.pop_back();
  editor.bytes -= c.length;
  for (std::size_t i = 0; i < width; ++i) {
    shown.append(is_tab(c) ? "\b" : "\b \b");
  }
  editor.cursor = editor.line.size();
  editor.shown_end = start;
  editor.shown_cursor = start;
}

// Removes the characters from first up to last; the cursor goes to first.
void remove(line_editor& editor, std::size_t first, std::size_t last, std::string& shown) {
  if (first >= last) {
    return;
  }
  if (!can_move(editor)) {
    // Only at the end of the line, where the cursor always is.
    while (editor.line.size() > first) {
      erase_last_plainly(editor, shown);
    }
    return;
  }
  // Erasing back from the end within the last row is the terminal's own
  // backspace and blank.
  const bool at_the_end =
      last == editor.line.size() && editor.cursor == last && same_place(editor.shown_cursor, editor.shown_end);
  if (at_the_end && place_of(editor, first).row == editor.shown_end.row) {
    while (editor.line.size() > first) {
      erase_last_plainly(editor, shown);
    }
    return;
  }
  const auto begin = editor.line.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = editor.line.begin() + static_cast<std::ptrdiff_t>(last);
  for (auto c = begin; c != end; ++c) {
    editor.bytes -= c->length;
  }
  editor.line.erase(begin, end);
  editor.cursor = first;
  redraw_from(editor, first, shown);
}

void insert(line_editor& editor, const typed_character& c, std::string& shown) {
  if (editor.bytes + c.length > longest_line || !has_a_letter_to_join(editor, c)) {
    shown.push_back(bell);
    return;
  }
  const std::size_t at = editor.cursor;
  editor.line.insert(editor.line.begin() + static_cast<std::ptrdiff_t>(at), c);
  editor.bytes += c.length;
  ++editor.cursor;
  // At the end: the character and nothing more; but a mark is drawn with
  // its letter, as the cursor may have gone on past a full row.
  if (at + 1 == editor.line.size() && !joins_the_one_before(c) && same_place(editor.shown_cursor, editor.shown_end)) {
    show_character(editor, editor.shown_end, c, shown);
    const screen_place place = place_after(editor, editor.shown_end, c);
    if (!same_place(place, editor.shown_end)) {
      editor.pending_wrap = place.column == 0;
    }
    editor.shown_end = place;
    editor.shown_cursor = place;
    return;
  }
  redraw_from(editor, at, shown);
}

void replace_line(line_editor& editor, const typed_line& line, std::string& shown) {
  remove(editor, 0, editor.line.size(), shown);
  for (const typed_character& c : line) {
    insert(editor, c, shown);
  }
}

typed_character character_of(const line_editor& editor, std::string_view bytes, key_name name) {
  typed_character c;
  c.length = static_cast<std::uint8_t>(std::min(bytes.size(), c.bytes.size()));
  std::copy_n(bytes.begin(), c.length, c.bytes.begin());
  c.name = name;
  c.columns = static_cast<std::uint8_t>(typed_width(c.text(), name, editor.single_byte, editor.shape.columns_of));
  return c;
}

// One byte of a key taken in as it is, on its own: after Alt it may be a
// control or a byte of no character, which must not reach the screen raw.
key_name byte_name(unsigned char byte, bool single_byte) {
  if (byte == '\t') {
    return key_name::character;
  }
  if (byte < 0x20 || byte == 0x7f) {
    return key_name::control;
  }
  if (byte < 0x80 || (single_byte && byte >= 0xA0)) {
    return key_name::character;
  }
  return key_name::not_a_character;
}

// A key typed in as it is, after lnext: a control character in caret
// notation, an escape sequence as its escape and each byte after it.
void insert_literally(line_editor& editor, std::string_view key, key_name name, std::string& shown) {
  const auto byte = static_cast<unsigned char>(key[0]);
  if (byte < 0x20 || byte == 0x7f) {
    for (std::size_t at = 0; at < key.size(); ++at) {
      const auto each = static_cast<unsigned char>(key[at]);
      insert(editor, character_of(editor, key.substr(at, 1), byte_name(each, editor.single_byte)), shown);
    }
    return;
  }
  insert(editor, character_of(editor, key, name), shown);
}

bool is_blank(const typed_character& c) { return c.text() == " " || c.text() == "\t"; }

// Where a word before the cursor begins: back over blanks, then the word.
std::size_t word_start_before(const line_editor& editor) {
  std::size_t at = editor.cursor;
  while (at > 0 && is_blank(editor.line[at - 1])) {
    --at;
  }
  while (at > 0 && !is_blank(editor.line[at - 1])) {
    --at;
  }
  return at;
}

// Where the word after the cursor ends: over blanks, then the word.
std::size_t word_end_after(const line_editor& editor) {
  std::size_t at = editor.cursor;
  while (at < editor.line.size() && is_blank(editor.line[at])) {
    ++at;
  }
  while (at < editor.line.size() && !is_blank(editor.line[at])) {
    ++at;
  }
  return at;
}

void move_to(line_editor& editor, std::size_t at, std::string& shown) {
  if (!can_move(editor) || at == editor.cursor) {
    return;
  }
  editor.cursor = at;
  move_cursor(editor, place_of(editor, at), shown);
}

void remember(line_editor& editor) {
  if (editor.line.empty()) {
    return;
  }
  const auto same = [](const typed_line& a, const typed_line& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const typed_character& x, const typed_character& y) { return x.text() == y.text(); });
  };
  if (editor.history.empty() || !same(editor.history.back(), editor.line)) {
    editor.history.push_back(editor.line);
  }
  if (editor.history.size() > history_length) {
    editor.history.erase(editor.history.begin());
  }
}

void step_history(line_editor& editor, bool back, std::string& shown) {
  if (back ? editor.history_at == 0 : editor.history_at == editor.history.size()) {
    return;
  }
  if (editor.history_at == editor.history.size()) {
    editor.newest = editor.line;
  }
  editor.history_at = back ? editor.history_at - 1 : editor.history_at + 1;
  replace_line(editor, editor.history_at == editor.history.size() ? editor.newest : editor.history[editor.history_at],
               shown);
}

}  // namespace

void begin_line(line_editor& editor, std::size_t start_column, const screen_shape& shape, bool single_byte) {
  editor.line.clear();
  editor.cursor = 0;
  editor.bytes = 0;
  editor.shape = shape;
  if (!can_move(editor)) {
    editor.shape.columns = 0;  // a backspace cannot go up a row: no rows to count
  }
  editor.start_column = editor.shape.columns != 0 ? start_column % editor.shape.columns : start_column;
  editor.single_byte = single_byte;
  editor.literal_next = false;
  editor.shown_cursor = {0, editor.start_column};
  editor.shown_end = editor.shown_cursor;
  editor.pending_wrap = false;
  editor.history_at = editor.history.size();
  editor.newest.clear();
}

edit_outcome feed_key(line_editor& editor, std::string_view key, key_name name, std::string& shown) {
  if (editor.literal_next) {
    editor.literal_next = false;
    insert_literally(editor, key, name, shown);
    return edit_outcome::editing;
  }
  switch (name) {
    case key_name::character:
    case key_name::control:
    case key_name::not_a_character:
      insert(editor, character_of(editor, key, name), shown);
      break;
    case key_name::enter:
      move_to(editor, editor.line.size(), shown);
      editor.pending_wrap = false;
      shown.push_back('\n');
      remember(editor);
      return edit_outcome::line_ended;
    case key_name::end_of_input:
      if (editor.line.empty()) {
        return edit_outcome::input_ended;
      }
      // As a terminal's own line mode: the line handed over as it is; on
      // the screen the answer is done.
      move_to(editor, editor.line.size(), shown);
      editor.pending_wrap = false;
      shown.push_back('\n');
      remember(editor);
      return edit_outcome::line_handed_over;
    case key_name::erase_back:
      remove(editor, cluster_start(editor, editor.cursor - std::min<std::size_t>(editor.cursor, 1)), editor.cursor,
             shown);
      break;
    case key_name::erase_forward:
      if (can_move(editor)) {
        remove(editor, editor.cursor, cluster_end(editor, std::min(editor.line.size(), editor.cursor + 1)), shown);
      }
      break;
    case key_name::kill_back:
      remove(editor, 0, editor.cursor, shown);
      break;
    case key_name::kill_forward:
      if (can_move(editor)) {
        remove(editor, editor.cursor, editor.line.size(), shown);
      }
      break;
    case key_name::erase_word_back:
      remove(editor, cluster_start(editor, word_start_before(editor)), editor.cursor, shown);
      break;
    case key_name::left:
      move_to(editor, cluster_start(editor, editor.cursor - std::min<std::size_t>(editor.cursor, 1)), shown);
      break;
    case key_name::right:
      move_to(editor, cluster_end(editor, std::min(editor.line.size(), editor.cursor + 1)), shown);
      break;
    case key_name::word_left:
      move_to(editor, cluster_start(editor, word_start_before(editor)), shown);
      break;
    case key_name::word_right:
      move_to(editor, cluster_end(editor, word_end_after(editor)), shown);
      break;
    case key_name::home:
      move_to(editor, 0, shown);
      break;
    case key_name::end:
      move_to(editor, editor.line.size(), shown);
      break;
    case key_name::history_back:
    case key_name::history_forward:
      step_history(editor, name == key_name::history_back, shown);
      break;
    case key_name::redraw:
      return edit_outcome::redraw_wanted;
    case key_name::literal_next:
      editor.literal_next = true;
      break;
    case key_name::unbound:
      break;
  }
  return edit_outcome::editing;
}

std::string line_text(const line_editor& editor) {
  std::string text;
  text.reserve(editor.bytes);
  for (const typed_character& c : editor.line) {
    text.append(c.text());
  }
  return text;
}

std::string line_shown(const line_editor& editor) {
  std::string shown;
  screen_place place{0, editor.start_column};
  for (const typed_character& c : editor.line) {
    show_character(editor, place, c, shown);
    place = place_after(editor, place, c);
  }
  return shown;
}

void show_again(line_editor& editor, const screen_shape& shape, std::string& shown) {
  editor.shape = shape;
  if (!can_move(editor)) {
    editor.shape.columns = 0;
  }
  if (editor.shape.columns != 0) {
    editor.start_column %= editor.shape.columns;
  }
  editor.shown_cursor = {0, editor.start_column};
  editor.shown_end = editor.shown_cursor;
  editor.pending_wrap = false;
  if (!can_move(editor)) {
    editor.cursor = editor.line.size();
  }
  redraw_from(editor, 0, shown);
}
