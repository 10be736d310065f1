// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/line_history.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "console/line_changes.h"
#include "console/line_display.h"

namespace {

bool same_line(const typed_line& a, const typed_line& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_text);
}

// An earlier answer as it is shown now: edited, or as it was given.
const typed_line& entry(const line_editor& editor, std::size_t index) {
  if (index == editor.history.size()) {
    return editor.newest;
  }
  for (const recalled_edit& edit : editor.recalled_edits) {
    if (edit.index == index) {
      return edit.line;
    }
  }
  return editor.history[index];
}

// The line shown is kept as the edit of the answer it was recalled from.
void keep_the_line(line_editor& editor, const typed_line& line) {
  if (editor.history_at == editor.history.size()) {
    editor.newest = line;
    return;
  }
  auto& edits = editor.recalled_edits;
  const auto edit =
      std::find_if(edits.begin(), edits.end(), [&](const recalled_edit& e) { return e.index == editor.history_at; });
  if (edit != edits.end()) {
    edit->line = line;
  } else if (!same_line(line, editor.history[editor.history_at])) {
    edits.push_back({editor.history_at, line});
  }
}

// A line recalled whole: nothing in it to undo.
void recall(line_editor& editor, const typed_line& line, std::size_t cursor, std::string& shown) {
  replace_line(editor, line, cursor, shown);
  editor.undo_list.clear();
}

typed_line ascii_line(const line_editor& editor, std::string_view text) {
  typed_line line;
  for (std::size_t at = 0; at < text.size(); ++at) {
    line.push_back(character_of(editor, text.substr(at, 1), key_name::character));
  }
  return line;
}

// Where query stands in line, looking from from back to its start; npos
// when it is not there.
std::size_t find_in(const typed_line& line, const typed_line& query, std::size_t from) {
  if (query.size() > line.size()) {
    return std::string_view::npos;
  }
  for (std::size_t at = std::min(from, line.size() - query.size()) + 1; at-- > 0;) {
    if (std::equal(query.begin(), query.end(), line.begin() + static_cast<std::ptrdiff_t>(at), same_text)) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The search's own line: readline's prompt, in the game's words, what is
// searched for and the answer found, the cursor where the query stands.
void show_search(line_editor& editor, std::string& shown) {
  line_search& search = editor.search;
  typed_line line = ascii_line(editor, search.failed ? "(ei osumaa)`" : "(haku)`");
  line.insert(line.end(), search.query.begin(), search.query.end());
  const typed_line between = ascii_line(editor, "': ");
  line.insert(line.end(), between.begin(), between.end());
  const std::size_t found_from = line.size();
  const typed_line& found = line_searched(editor);
  line.insert(line.end(), found.begin(), found.end());
  const bool any = search.match < editor.history.size();
  replace_line(editor, line, found_from + (any ? search.match_at : search.before_cursor), shown);
}

// Looks for the query from answer index (at most from place at in it)
// back to the oldest; the bell where it is not found.
void look_back(line_editor& editor, std::size_t index, std::size_t at, std::string& shown) {
  line_search& search = editor.search;
  for (std::size_t i = index + 1; i-- > 0;) {
    const typed_line& line = entry(editor, i);
    const std::size_t found = find_in(line, search.query, i == index ? at : line.size());
    if (found != std::string_view::npos) {
      search.match = i;
      search.match_at = found;
      search.failed = false;
      return;
    }
  }
  search.failed = true;
  shown.push_back(bell);
}

// Ends the search on the line found, or on the one it began on when
// nothing was (or given_up), with the cursor where the search had it.
void end_search(line_editor& editor, bool given_up, std::string& shown) {
  line_search& search = editor.search;
  search.active = false;
  const bool found = !given_up && search.match < editor.history.size();
  const typed_line line = found ? entry(editor, search.match) : search.before;
  const std::size_t cursor = found ? search.match_at : search.before_cursor;
  if (found) {
    keep_the_line(editor, search.before);
    editor.history_at = search.match;
  }
  recall(editor, line, cursor, shown);
  // A query that begins with a mark stands inside a letter: the cursor
  // goes to the letter's start, as it never stops inside one.
  move_to(editor, cluster_start(editor, editor.cursor), shown);
}

}  // namespace

void remember_answer(line_editor& editor) {
  if (editor.line.empty()) {
    return;
  }
  if (!editor.history.empty() && same_line(editor.history.back(), editor.line)) {
    return;
  }
  if (editor.history.size() < history_length) {
    editor.history.push_back(editor.line);
    return;
  }
  // The oldest answer's room takes the newest: nothing is allocated once
  // the history is full.
  typed_line room = std::move(editor.history.front());
  editor.history.pop_front();
  room.assign(editor.line.begin(), editor.line.end());
  editor.history.push_back(std::move(room));
}

void step_history(line_editor& editor, bool back, std::string& shown) {
  if (back ? editor.history_at == 0 : editor.history_at == editor.history.size()) {
    if (back) {
      shown.push_back(bell);
    }
    return;
  }
  keep_the_line(editor, editor.line);
  editor.history_at = back ? editor.history_at - 1 : editor.history_at + 1;
  const typed_line& line = entry(editor, editor.history_at);
  recall(editor, line, line.size(), shown);
}

void yank_last_word(line_editor& editor, std::string& shown) {
  const bool again = editor.last_key == key_name::yank_last_word;
  const std::size_t from = again ? editor.last_word_from : editor.history_at;
  if (from == 0 || !can_move(editor)) {
    shown.push_back(bell);
    editor.key_refused = true;
    return;
  }
  editor.last_word_from = from - 1;
  const typed_line& line = editor.history[from - 1];
  const auto end = std::find_if_not(line.rbegin(), line.rend(), is_blank);
  const auto start = std::find_if(end, line.rend(), is_blank);
  const typed_line word(start.base(), end.base());
  const std::size_t at = again ? editor.yanked_at : editor.cursor;
  const std::size_t count = again ? editor.yanked_length : 0;
  if (editor.bytes - bytes_of(std::span(editor.line).subspan(at, count)) + bytes_of(word) > longest_line) {
    shown.push_back(bell);
    editor.key_refused = true;
    return;
  }
  editor.yanked_at = at;
  editor.yanked_length = word.size();
  change_line(editor, at, count, word, at + word.size(), undo_as::own, shown);
}

const typed_line& line_searched(const line_editor& editor) {
  const line_search& search = editor.search;
  return search.match < editor.history.size() ? entry(editor, search.match) : search.before;
}

void search_back(line_editor& editor, std::string& shown) {
  line_search& search = editor.search;
  if (!search.active) {
    if (!can_move(editor)) {
      shown.push_back(bell);
      return;
    }
    search = {true, false, {}, editor.history.size(), 0, editor.line, editor.cursor};
    show_search(editor, shown);
    return;
  }
  // Again: the next older place that has it.
  if (!search.query.empty() && search.match < editor.history.size()) {
    if (search.match_at > 0) {
      look_back(editor, search.match, search.match_at - 1, shown);
    } else if (search.match > 0) {
      look_back(editor, search.match - 1, std::string_view::npos, shown);
    } else {
      search.failed = true;
      shown.push_back(bell);
    }
  } else {
    shown.push_back(bell);
  }
  show_search(editor, shown);
}

bool take_search_key(line_editor& editor, std::string_view key, key_name name, std::string& shown) {
  line_search& search = editor.search;
  switch (name) {
    case key_name::character:
    case key_name::erase_back: {
      if (name == key_name::character) {
        search.query.push_back(character_of(editor, key, name));
      } else if (!search.query.empty()) {
        search.query.pop_back();
      } else {
        shown.push_back(bell);
      }
      // A longer query from the answer found, where it may still stand; a
      // shorter one from the newest again.
      const bool longer = name == key_name::character && search.match < editor.history.size();
      if (search.query.empty()) {
        search.match = editor.history.size();
        search.failed = false;
      } else if (editor.history.empty()) {
        search.failed = true;
        shown.push_back(bell);
      } else if (longer) {
        look_back(editor, search.match, search.match_at, shown);
      } else {
        look_back(editor, editor.history.size() - 1, std::string_view::npos, shown);
      }
      show_search(editor, shown);
      return true;
    }
    case key_name::search_back:
      search_back(editor, shown);
      return true;
    case key_name::abort:
      end_search(editor, true, shown);
      return true;
    case key_name::unbound:
      // Escape ends the search on the answer found, for editing.
      end_search(editor, false, shown);
      return key == std::string_view(&escape_key, 1);
    default:
      end_search(editor, false, shown);
      return false;
  }
}
