// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The line editor's keys, as readline has them for one line: what each
// makes of the line. How the line changes is line_changes.cpp's, how it is
// shown line_display.cpp's, and the earlier answers line_history.cpp's.
#include "console/line_editor.h"

#include <algorithm>
#include <span>
#include <string>

#include "console/line_changes.h"
#include "console/line_display.h"
#include "console/line_history.h"

namespace {

// Puts characters in at the cursor, or none with the bell where they would
// make the line longer than a terminal's or a mark would have no letter.
void insert(line_editor& editor, std::span<const typed_character> characters, undo_as how, std::string& shown) {
  const std::size_t at = editor.cursor;
  const bool fits = editor.bytes + bytes_of(characters) <= longest_line;
  if (characters.empty() || !fits || !can_stand_at(editor, at, characters.front())) {
    shown.push_back(bell);
    return;
  }
  change_line(editor, at, 0, characters, at + characters.size(), how, shown);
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
      const typed_character c = character_of(editor, key.substr(at, 1), byte_name(each, editor.single_byte));
      insert(editor, {&c, 1}, undo_as::own, shown);
    }
    return;
  }
  const typed_character c = character_of(editor, key, name);
  insert(editor, {&c, 1}, undo_as::own, shown);
}

// Where a word before the cursor begins: back over blanks, then the word.
std::size_t word_start_before(const line_editor& editor) {
  std::size_t at = editor.cursor;
  while (at > 0 && is_blank(editor.line[at - 1])) {
    --at;
  }
  while (at > 0 && !is_blank(editor.line[at - 1])) {
    --at;
  }
  return cluster_start(editor, at);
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
  return cluster_end(editor, at);
}

bool is_a_kill(key_name name) {
  return name == key_name::kill_back || name == key_name::kill_forward || name == key_name::kill_word_back ||
         name == key_name::kill_word_forward;
}

// Takes the characters from first to last into the kill ring: kills one
// after another make one kill, as readline's do, the ones back from the
// cursor put in front.
void kill(line_editor& editor, std::size_t first, std::size_t last, std::string& shown) {
  if (first >= last) {
    return;
  }
  const auto begin = editor.line.begin() + static_cast<std::ptrdiff_t>(first);
  const typed_line killed(begin, begin + static_cast<std::ptrdiff_t>(last - first));
  std::vector<typed_line>& ring = editor.kill_ring;
  if (is_a_kill(editor.last_key) && !ring.empty()) {
    typed_line& joined = ring.back();
    joined.insert(first < editor.cursor ? joined.begin() : joined.end(), killed.begin(), killed.end());
  } else {
    ring.push_back(killed);
    if (ring.size() > kill_ring_length) {
      ring.erase(ring.begin());
    }
  }
  editor.yank_from = ring.size() - 1;
  change_line(editor, first, last - first, {}, first, undo_as::own, shown);
}

// Ctrl-Y: the kill last taken (or rotated to) at the cursor. Alt-Y, just
// after: the one before it in its place, round the ring.
void yank(line_editor& editor, bool rotate, std::string& shown) {
  const bool after_a_yank = editor.last_key == key_name::yank || editor.last_key == key_name::yank_rotate;
  if (editor.kill_ring.empty() || (rotate && !after_a_yank)) {
    shown.push_back(bell);
    editor.key_refused = true;
    return;
  }
  const std::size_t kills = editor.kill_ring.size();
  const std::size_t from = rotate ? (editor.yank_from + kills - 1) % kills : editor.yank_from;
  const typed_line& text = editor.kill_ring[from];
  const std::size_t at = rotate ? editor.yanked_at : editor.cursor;
  const std::size_t count = rotate ? editor.yanked_length : 0;
  const bool fits = editor.bytes - bytes_of(std::span(editor.line).subspan(at, count)) + bytes_of(text) <= longest_line;
  if (!fits || !can_stand_at(editor, at, text.front())) {
    shown.push_back(bell);
    editor.key_refused = true;
    return;
  }
  editor.yank_from = from;
  editor.yanked_at = at;
  editor.yanked_length = text.size();
  change_line(editor, at, count, text, at + text.size(), undo_as::own, shown);
}

// Ctrl-T: the character before the cursor and the one under it change
// places, and the cursor goes on past both; at the end, the last two.
void transpose(line_editor& editor, std::string& shown) {
  std::size_t point = editor.cursor;
  if (point == editor.line.size() && point > 0) {
    point = cluster_start(editor, point - 1);
  }
  if (point == 0 || point >= editor.line.size()) {
    shown.push_back(bell);
    return;
  }
  const std::size_t first = cluster_start(editor, point - 1);
  const std::size_t last = cluster_end(editor, point + 1);
  const auto begin = editor.line.begin();
  typed_line swapped(begin + static_cast<std::ptrdiff_t>(point), begin + static_cast<std::ptrdiff_t>(last));
  swapped.insert(swapped.end(), begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(point));
  change_line(editor, first, last - first, swapped, last, undo_as::own, shown);
}

// Enter: the answer is done, the cursor after it.
edit_outcome end_the_line(line_editor& editor, std::string& shown) {
  move_to(editor, editor.line.size(), shown);
  show_changes(editor, shown);
  editor.pending_wrap = false;
  shown.push_back('\n');
  remember_answer(editor);
  return edit_outcome::line_ended;
}

edit_outcome take_key(line_editor& editor, std::string_view key, key_name name, std::string& shown) {
  const std::size_t cursor = editor.cursor;
  const std::size_t size = editor.line.size();
  switch (name) {
    case key_name::character:
    case key_name::control:
    case key_name::not_a_character: {
      const typed_character c = character_of(editor, key, name);
      if (!typed_at_the_end(editor, c, shown)) {
        insert(editor, {&c, 1}, undo_as::typing, shown);
      }
      break;
    }
    case key_name::enter:
      return end_the_line(editor, shown);
    case key_name::end_of_input:
      if (editor.line.empty()) {
        return edit_outcome::input_ended;
      }
      [[fallthrough]];
    case key_name::erase_forward:
      if (can_move(editor) && cursor < size) {
        change_line(editor, cursor, cluster_end(editor, cursor + 1) - cursor, {}, cursor, undo_as::own, shown);
      }
      break;
    case key_name::erase_back:
      if (cursor > 0) {
        const std::size_t first = cluster_start(editor, cursor - 1);
        change_line(editor, first, cursor - first, {}, first, undo_as::own, shown);
      }
      break;
    case key_name::kill_back:
      kill(editor, 0, cursor, shown);
      break;
    case key_name::kill_forward:
      if (can_move(editor)) {
        kill(editor, cursor, size, shown);
      }
      break;
    case key_name::kill_word_back:
      kill(editor, word_start_before(editor), cursor, shown);
      break;
    case key_name::kill_word_forward:
      if (can_move(editor)) {
        kill(editor, cursor, word_end_after(editor), shown);
      }
      break;
    case key_name::yank:
    case key_name::yank_rotate:
      yank(editor, name == key_name::yank_rotate, shown);
      break;
    case key_name::yank_last_word:
      yank_last_word(editor, shown);
      break;
    case key_name::transpose:
      transpose(editor, shown);
      break;
    case key_name::undo:
      undo_change(editor, shown);
      break;
    case key_name::search_back:
      search_back(editor, shown);
      break;
    case key_name::left:
      move_to(editor, cluster_start(editor, cursor - std::min<std::size_t>(cursor, 1)), shown);
      break;
    case key_name::right:
      move_to(editor, cluster_end(editor, std::min(size, cursor + 1)), shown);
      break;
    case key_name::word_left:
      move_to(editor, word_start_before(editor), shown);
      break;
    case key_name::word_right:
      move_to(editor, word_end_after(editor), shown);
      break;
    case key_name::home:
      move_to(editor, 0, shown);
      break;
    case key_name::end:
      move_to(editor, size, shown);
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
    case key_name::abort:
    case key_name::unbound:
      shown.push_back(bell);
      break;
  }
  return edit_outcome::editing;
}

}  // namespace

void begin_line(line_editor& editor, std::size_t start_column, const screen_shape& shape, bool single_byte) {
  editor.line.clear();
  editor.cursor = 0;
  editor.bytes = 0;
  editor.single_byte = single_byte;
  editor.literal_next = false;
  forget_the_screen(editor, shape, start_column);
  editor.history_at = editor.history.size();
  editor.newest.clear();
  editor.recalled_edits.clear();
  editor.undo_list.clear();
  editor.last_key = key_name::unbound;
  editor.search = {};
}

edit_outcome feed_key(line_editor& editor, std::string_view key, key_name name, std::string& shown,
                      bool more_keys_coming) {
  edit_outcome outcome = edit_outcome::editing;
  if (editor.literal_next) {
    editor.literal_next = false;
    insert_literally(editor, key, name, shown);
    name = key_name::character;
  } else if (!editor.search.active || !take_search_key(editor, key, name, shown)) {
    outcome = take_key(editor, key, name, shown);
  }
  editor.last_key = editor.key_refused ? key_name::unbound : name;
  editor.key_refused = false;
  if (!more_keys_coming || outcome != edit_outcome::editing) {
    show_changes(editor, shown);
  }
  return outcome;
}

void append_line_text(const line_editor& editor, std::string& text) {
  append_bytes(editor.search.active ? line_searched(editor) : editor.line, text);
}

std::string line_text(const line_editor& editor) {
  std::string text;
  append_line_text(editor, text);
  return text;
}

void show_again(line_editor& editor, const screen_shape& shape, std::string& shown) {
  forget_the_screen(editor, shape, editor.start_column);
  if (!can_move(editor)) {
    editor.cursor = editor.line.size();
  }
  redraw_from(editor, 0, shown);
}
