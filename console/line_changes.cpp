// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/line_changes.h"

#include <algorithm>
#include <iterator>

#include "console/line_display.h"
#include "console/typed_display.h"

namespace {

// readline joins the undo of up to this many characters typed in a row.
constexpr std::size_t typing_undone_together = 20;

// Has to run before the line changes, as it copies the characters about to go. Typing 123 leaves
// one entry, at 0 with 3 inserted; the 21st character of a run starts another. A character joins
// only where the entry before ends, and only straight after another typed character, so moving
// away and back starts a new entry.
void remember_for_undo(line_editor& editor, std::size_t at, std::size_t count, std::size_t added, undo_as how) {
  if (how == undo_as::not_at_all) {
    return;
  }
  std::vector<line_change>& changes = editor.undo_list;
  if (how == undo_as::typing && count == 0 && added == 1 && !changes.empty() && changes.back().removed.empty() &&
      changes.back().at + changes.back().inserted == at && changes.back().inserted < typing_undone_together &&
      editor.last_key == key_name::character) {
    ++changes.back().inserted;
    return;
  }
  const auto first = editor.line.begin() + static_cast<std::ptrdiff_t>(at);
  changes.push_back(
      {at, typed_line(first, first + static_cast<std::ptrdiff_t>(count)), added, how == undo_as::with_the_one_before});
}

// Characters put on the end of a line shown as it is, and shown there.
void append_at_the_end(line_editor& editor, std::span<const typed_character> added, std::string& shown) {
  // Only for a line with nothing left unshown: show_appended draws from where the shown line ends.
  const std::size_t at = editor.line.size();
  editor.line.insert(editor.line.end(), added.begin(), added.end());
  editor.bytes += bytes_of(added);
  editor.cursor = editor.line.size();
  show_appended(editor, at, shown);
}

}  // namespace

bool same_text(const typed_character& a, const typed_character& b) { return a.text() == b.text(); }

bool is_blank(const typed_character& c) { return c.text() == " " || c.text() == "\t"; }

typed_character character_of(const line_editor& editor, std::string_view bytes, key_name name) {
  typed_character c;
  // Bytes past the room a typed_character has are cut off.
  c.length = static_cast<std::uint8_t>(std::min(bytes.size(), c.bytes.size()));
  std::copy_n(bytes.begin(), c.length, c.bytes.begin());
  c.name = name;
  c.columns = static_cast<std::uint8_t>(typed_width(c.text(), name, editor.single_byte, editor.shape.columns_of));
  return c;
}

std::size_t bytes_of(std::span<const typed_character> characters) {
  std::size_t bytes = 0;
  for (const typed_character& c : characters) {
    bytes += c.length;
  }
  return bytes;
}

void append_bytes(std::span<const typed_character> characters, std::string& text) {
  for (const typed_character& c : characters) {
    text.append(c.text());
  }
}

bool can_stand_at(const line_editor& editor, std::size_t at, const typed_character& c) {
  if (!joins_the_one_before(c)) {
    return true;
  }
  if (at == 0) {
    return false;
  }
  // Steps back over marks to the letter that carries them, so a second mark is judged by that
  // letter too. A line that starts with a mark has no such letter, which the last test below
  // catches.
  const typed_character& base = editor.line[cluster_start(editor, at - 1)];
  return base.name == key_name::character && !is_tab(base) && !joins_the_one_before(base);
}

bool typed_at_the_end(line_editor& editor, const typed_character& c, std::string& shown) {
  if (!is_plain(c) || editor.cursor != editor.line.size() || editor.unshown || editor.bytes >= longest_line) {
    return false;
  }
  // Noted while the cursor is still the place the character goes to; the display call below needs
  // it already in the line.
  remember_for_undo(editor, editor.cursor, 0, 1, undo_as::typing);
  editor.line.push_back(c);
  ++editor.bytes;
  editor.cursor = editor.line.size();
  show_plain_appended(editor, shown);
  return true;
}

// Takes the cheapest way that shows the change: retyping the end where the cursor cannot move,
// appending, or erasing by backspaces. Any other change is only noted in unshown_from, for
// show_changes to draw.
void change_line(line_editor& editor, std::size_t at, std::size_t count, std::span<const typed_character> added,
                 std::size_t cursor_after, undo_as how, std::string& shown) {
  remember_for_undo(editor, at, count, added.size(), how);
  typed_line& line = editor.line;
  if (!can_move(editor)) {
    // Everything from at off the end, then the new end on.
    typed_line rest(line.begin() + static_cast<std::ptrdiff_t>(at + count), line.end());
    // Changing the 2 of 1234 to 9 takes off 4, 3 and 2, then shows 934. Each erase lowers
    // editor.bytes as well, so both added and rest are counted in again below.
    while (line.size() > at) {
      erase_last_plainly(editor, shown);
    }
    line.insert(line.end(), added.begin(), added.end());
    line.insert(line.end(), rest.begin(), rest.end());
    editor.bytes += bytes_of(added) + bytes_of(rest);
    editor.cursor = line.size();
    show_appended(editor, at, shown);
    return;
  }
  const bool at_the_end = at == line.size() && editor.cursor == at;
  // A leading mark would change the letter already on the screen, so it goes the general way.
  if (count == 0 && at_the_end && !added.empty() && !joins_the_one_before(added.front()) && !editor.unshown) {
    append_at_the_end(editor, added, shown);
    return;
  }
  // A mark alone is taken off by drawing its letter again.
  if (added.empty() && at + count == line.size() && count > 0 && !joins_the_one_before(line[at]) &&
      erases_plainly(editor, at)) {
    while (line.size() > at) {
      erase_last_plainly(editor, shown);
    }
    return;
  }
  // A mark taken off is taken off by drawing its letter again.
  const std::size_t redrawn_from = count > 0 ? cluster_start(editor, at) : at;
  const auto first = line.begin() + static_cast<std::ptrdiff_t>(at);
  // Counted before the erase, while the old characters are still there to measure.
  editor.bytes = editor.bytes - bytes_of(std::span(line).subspan(at, count)) + bytes_of(added);
  line.erase(first, first + static_cast<std::ptrdiff_t>(count));
  line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  // The place of at itself is kept, as it depends only on the characters before it.
  forget_places_from(editor, at);
  // Several changes may wait for one redraw, which has to start at the earliest: after changes at
  // 5 and then 2, it starts at 2.
  editor.unshown_from = editor.unshown ? std::min(editor.unshown_from, redrawn_from) : redrawn_from;
  editor.unshown = true;
  editor.cursor = cursor_after;
}

void replace_line(line_editor& editor, const typed_line& line, std::size_t cursor, std::string& shown) {
  // Stops at the end of the shorter line. From 125 to 13 only the 1 is the same, so two characters
  // give way to one. Equal lines replace nothing, and just the cursor is set.
  const auto differs = std::mismatch(editor.line.begin(), editor.line.end(), line.begin(), line.end(), same_text);
  const auto same = static_cast<std::size_t>(std::distance(editor.line.begin(), differs.first));
  const typed_line added(line.begin() + static_cast<std::ptrdiff_t>(same), line.end());
  change_line(editor, same, editor.line.size() - same, added, cursor, undo_as::not_at_all, shown);
}

void move_to(line_editor& editor, std::size_t at, std::string& shown) {
  if (!can_move(editor) || at == editor.cursor) {
    return;
  }
  editor.cursor = at;
  // With changes waiting, the screen does not match the line yet; the redraw puts the cursor in
  // its place.
  if (!editor.unshown) {
    move_cursor_to(editor, at, shown);
  }
}

void undo_change(line_editor& editor, std::string& shown) {
  if (editor.undo_list.empty()) {
    shown.push_back(bell);
    return;
  }
  // Newest first, since each entry's position holds for the line as that change left it. Goes on
  // through linked entries up to and including the first that is not linked.
  for (bool more = true; more && !editor.undo_list.empty();) {
    const line_change change = std::move(editor.undo_list.back());
    editor.undo_list.pop_back();
    more = change.with_the_one_before;
    // Swaps what was put in for what was taken out. Remembering this would put a new entry on the
    // list being emptied.
    change_line(editor, change.at, change.inserted, change.removed, change.at + change.removed.size(),
                undo_as::not_at_all, shown);
  }
}

void show_changes(line_editor& editor, std::string& shown) {
  // The redraw clears unshown, so a second call without a new change writes nothing.
  if (editor.unshown) {
    redraw_from(editor, editor.unshown_from, shown);
  }
}
