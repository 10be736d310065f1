// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The line editor: a machine fed one decoded key at a time, which holds the
// answer being typed, its cursor and this run's earlier answers, and says
// what to show and whether the answer is done. It reads and writes nothing
// itself; the console feeds it (console/typing.cpp). Internal to the
// console.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/shared/keys.h"
#include "console/shared/screen_shape.h"

// As much as a terminal's own line holds.
constexpr std::size_t longest_line = 4095;

// Earlier answers kept for Up and Down; only in memory, for this run.
constexpr std::size_t history_length = 100;

struct typed_character {
  std::array<char, 4> bytes{};
  std::uint8_t length = 0;
  key_name name = key_name::character;
  // The columns it takes, measured once as it is typed; a Tab's depend on
  // where it stands, and are worked out there.
  std::uint8_t columns = 0;

  [[nodiscard]] std::string_view text() const { return {bytes.data(), length}; }
};

using typed_line = std::vector<typed_character>;

// A place on the screen: a row counted from the one the answer starts on,
// and the screen's own column.
struct screen_place {
  std::size_t row = 0;
  std::size_t column = 0;
};

// One change of the line, as undo takes it back: at at, removed was taken
// out and inserted characters put in. A change made of several (a
// transpose, a yank rotated) is undone whole.
struct line_change {
  std::size_t at = 0;
  typed_line removed;
  std::size_t inserted = 0;
  bool with_the_one_before = false;
};

// What the incremental search (Ctrl-R) has found: while it runs, the line
// shows its prompt, what is searched for and the answer found.
struct line_search {
  bool active = false;
  bool failed = false;
  typed_line query;
  std::size_t match = 0;     // the earlier answer found; history.size() for none yet
  std::size_t match_at = 0;  // where in it the query stands
  typed_line before;         // the line as it was when the search began
  std::size_t before_cursor = 0;
};

// An earlier answer edited after Up: kept, and shown again, until Enter.
struct recalled_edit {
  std::size_t index = 0;
  typed_line line;
};

// A kill ring as long as readline's.
constexpr std::size_t kill_ring_length = 10;

struct line_editor {
  typed_line line;
  std::size_t cursor = 0;  // characters before it
  std::size_t bytes = 0;   // the line's length in bytes
  std::size_t start_column = 0;
  screen_shape shape;
  bool cursor_moves = false;  // the shape can move the cursor up and right and erase
  bool single_byte = false;   // the character set has a byte a character
  bool literal_next = false;  // the next key is typed in as it is
  screen_place shown_cursor;  // where the terminal's cursor is
  screen_place shown_end;     // where the shown answer ends
  // The last character written filled its row: the terminal holds the
  // cursor at the last column until the next character, and a line end
  // takes it where shown_cursor says.
  bool pending_wrap = false;
  // Where each character starts on the screen, worked out as far as it was
  // needed: places[i] for line[i], and one more for the line's end.
  std::vector<screen_place> places;
  // The line has changed from character unshown_from on since the screen
  // last showed it: keys of one burst are shown together.
  bool unshown = false;
  std::size_t unshown_from = 0;
  // The oldest answer leaves as each new one comes, once there are
  // history_length: a deque drops it without moving the others.
  std::deque<typed_line> history;
  std::size_t history_at = 0;  // history.size() while on the line being typed
  typed_line newest;           // the line being typed, while an earlier one is shown
  std::vector<recalled_edit> recalled_edits;
  std::vector<line_change> undo_list;
  std::vector<typed_line> kill_ring;  // the newest last; kept for the run
  std::size_t yank_from = 0;          // the kill yanked last
  std::size_t yanked_at = 0;          // where the last yank put it, and how long
  std::size_t yanked_length = 0;
  std::size_t last_word_from = 0;  // the earlier answer Alt-. took its word from
  key_name last_key = key_name::unbound;
  bool key_refused = false;  // the key rang the bell: the next does not go on from it
  line_search search;
};

enum class edit_outcome {
  editing,
  line_ended,     // Enter: the line and a line end
  input_ended,    // the end-of-input key on an empty line
  redraw_wanted,  // Ctrl-L: the console draws the screen again, then show_again
};

// Starts a new answer at start_column of the screen's last row; the
// history stays.
void begin_line(line_editor& editor, std::size_t start_column, const screen_shape& shape, bool single_byte);

// Takes one key (its bytes and what it decoded as), appending to shown what
// the screen is to show for it. With more_keys_coming (the rest of a burst
// already arrived), a change inside the line is shown with the last key of
// the burst, once, so that a paste costs what the line is long, not its
// square.
edit_outcome feed_key(line_editor& editor, std::string_view key, key_name name, std::string& shown,
                      bool more_keys_coming = false);

// The answer as typed, for the game's input.
std::string line_text(const line_editor& editor);
void append_line_text(const line_editor& editor, std::string& text);

// The answer as it is shown, without the cursor's moves: for the screen's
// memory once it is done.
std::string line_shown(const line_editor& editor);

// After the screen was drawn again up to the answer's start (Ctrl-L, a
// resize, fg): the answer again, with the cursor where it was, on a screen
// that may have changed its shape.
void show_again(line_editor& editor, const screen_shape& shape, std::string& shown);
