// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The POSIX back-end's memory of the screen, for drawing it again after fg,
// a change of the window's size or Ctrl-L: the bytes written since the last
// clear, except those of an answer being edited, which the editor shows
// again itself, and those of each answer done, shown as it finally was.
//
// A write only adds its bytes to the log of the screen, the editor's too;
// the answers are put in their places when the screen is drawn again,
// which is seldom. Only a clear reached, or an answer's bytes dropped after
// a redraw, takes more than that.
//
// The console says where an answer begins and ends, and where it clears the
// screen, as counts of bytes it has not yet written, so that nothing is
// flushed early for them: marks at those places of the stream of written
// bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/platform/platform.h"
#include "console/platform/posix_state.h"

namespace {

// Past this the top of a screen is forgotten; no screen of the game is
// anywhere near it.
constexpr std::size_t screen_memory_limit = std::size_t{256} * 1024;

// Forgotten marks are let go in a piece once there are this many.
constexpr std::size_t forgotten_marks_kept = 64;

// The first clear from the mark at index on; none, where there is none.
void find_next_clear(std::size_t index) {
  posix_terminal& t = the_terminal;
  for (; index < t.screen_marks.size(); ++index) {
    if (t.screen_marks[index].kind == screen_mark_kind::cleared) {
      t.next_clear = index;
      t.next_clear_at = t.screen_marks[index].at;
      return;
    }
  }
  t.next_clear = SIZE_MAX;
  t.next_clear_at = UINT64_MAX;
}

// The screen's marks before end, and their texts, are not needed again.
void forget_marks_before(std::size_t end) {
  posix_terminal& t = the_terminal;
  t.first_mark = end;
  t.marks_walked = std::max(t.marks_walked, end);
  if (t.first_mark == t.screen_marks.size()) {
    t.screen_marks.clear();
    t.answers_shown.clear();
    t.marks_walked = 0;
  } else if (t.first_mark >= forgotten_marks_kept) {
    t.screen_marks.erase(t.screen_marks.begin(), t.screen_marks.begin() + static_cast<std::ptrdiff_t>(t.first_mark));
    const std::uint32_t texts_forgotten = t.screen_marks.front().shown_from;
    t.answers_shown.erase(0, texts_forgotten);
    for (screen_mark& mark : t.screen_marks) {
      mark.shown_from -= texts_forgotten;
    }
    t.marks_walked -= t.first_mark;
    t.next_clear -= t.next_clear == SIZE_MAX ? 0 : t.first_mark;
  } else {
    return;
  }
  t.first_mark = 0;
}

// The clear at screen_marks[index] is reached: the screen begins there,
// and nothing before it is needed again.
void begin_screen_at(std::size_t index) {
  posix_terminal& t = the_terminal;
  const std::uint64_t at = t.screen_marks[index].at;
  // Every clear still marked past it is one not reached.
  find_next_clear(index + 1);
  forget_marks_before(index + 1);
  t.screen_log.erase(0, static_cast<std::size_t>(std::min<std::uint64_t>(t.screen_log.size(), at - t.log_starts_at)));
  t.log_starts_at = at;
  t.log_starts_inside_answer = false;
}

// Of the clears the stream reaches by end, which is the last.
std::size_t last_clear_reached_by(std::uint64_t end) {
  const posix_terminal& t = the_terminal;
  std::size_t last = t.next_clear;
  for (std::size_t i = last + 1; i < t.screen_marks.size() && t.screen_marks[i].at <= end; ++i) {
    last = t.screen_marks[i].kind == screen_mark_kind::cleared ? i : last;
  }
  return last;
}

// The first of the screen's marks past position in the stream.
std::size_t first_mark_past(std::uint64_t position) {
  const posix_terminal& t = the_terminal;
  std::size_t index = t.first_mark;
  while (index < t.screen_marks.size() && t.screen_marks[index].at <= position) {
    ++index;
  }
  return index;
}

// Whether the stream is inside an answer just before the mark at end.
bool inside_an_answer_before(std::size_t end) {
  const posix_terminal& t = the_terminal;
  bool inside = t.log_starts_inside_answer;
  for (std::size_t i = t.first_mark; i < end; ++i) {
    const screen_mark_kind kind = t.screen_marks[i].kind;
    inside = kind == screen_mark_kind::cleared ? inside : kind == screen_mark_kind::answer_begins;
  }
  return inside;
}

// A screen far longer than any of the game's loses its top.
void forget_the_top() {
  posix_terminal& t = the_terminal;
  const std::size_t excess = t.screen_log.size() - screen_memory_limit;
  const std::uint64_t new_start = t.log_starts_at + excess;
  const std::size_t end = first_mark_past(new_start);
  const bool inside = inside_an_answer_before(end);
  forget_marks_before(end);
  t.screen_log.erase(0, excess);
  t.log_starts_at = new_start;
  t.log_starts_inside_answer = inside;
}

// The text shown for the answer that ends at screen_marks[index].
std::string_view shown_at(std::size_t index) {
  const screen_mark& mark = the_terminal.screen_marks[index];
  return std::string_view(the_terminal.answers_shown).substr(mark.shown_from, mark.shown_length);
}

// While an answer's bytes are dropped: takes the marks up to position, one
// by one. At the answer's end it is shown as done, in their place.
void walk_marks_to(std::uint64_t position) {
  posix_terminal& t = the_terminal;
  while (t.marks_walked < t.screen_marks.size() && t.screen_marks[t.marks_walked].at <= position) {
    const std::size_t index = t.marks_walked++;
    switch (t.screen_marks[index].kind) {
      case screen_mark_kind::answer_begins:
        t.inside_answer = true;
        break;
      case screen_mark_kind::answer_ends:
        t.inside_answer = false;
        if (std::exchange(t.answer_dropped, false)) {
          write_all_or_drop(shown_at(index));
        }
        break;
      case screen_mark_kind::cleared:
        begin_screen_at(index);
        break;
    }
  }
}

// What the screen shows now: the log, each answer reached in it as it was
// finally shown, and none of an answer still being edited.
std::string screen_now() {
  const posix_terminal& t = the_terminal;
  std::string screen;
  std::size_t from = 0;  // in the log, the screen's next byte
  bool inside = t.log_starts_inside_answer;
  for (std::size_t i = t.first_mark; i < t.screen_marks.size(); ++i) {
    const screen_mark& mark = t.screen_marks[i];
    if (mark.at > t.bytes_written) {
      break;
    }
    const auto at = static_cast<std::size_t>(mark.at - t.log_starts_at);
    if (mark.kind == screen_mark_kind::answer_begins && !inside) {
      screen.append(t.screen_log, from, at - from);
      inside = true;
    } else if (mark.kind == screen_mark_kind::answer_ends) {
      screen.append(t.answers_shown, mark.shown_from, mark.shown_length);
      from = at;
      inside = false;
    }
  }
  if (!inside) {
    screen.append(t.screen_log, from);
  }
  return screen;
}

// One call for the three kinds: inlined into each, it would grow the
// console's clear past what the compiler inlines on the piped path.
[[gnu::noinline]] void add_mark(std::uint64_t at, screen_mark_kind kind, std::string_view shown = {}) {
  posix_terminal& t = the_terminal;
  t.screen_marks.push_back(
      {at, static_cast<std::uint32_t>(t.answers_shown.size()), static_cast<std::uint32_t>(shown.size()), kind});
  if (!shown.empty()) {
    t.answers_shown.append(shown);
  }
  if (kind == screen_mark_kind::cleared && t.next_clear == SIZE_MAX) {
    t.next_clear = t.screen_marks.size() - 1;
    t.next_clear_at = at;
  }
  if (at <= t.bytes_written) {
    note_written({});  // reached already
  }
}

}  // namespace

void draw_screen_again() {
  if (!the_terminal.sequences.clear.empty()) {
    write_all_or_drop(the_terminal.sequences.clear);
  } else {
    // A teletype cannot clear: the screen again, after a blank line.
    write_all_or_drop("\n");
  }
  write_all_or_drop(screen_now());
  the_terminal.redrawn = true;
}

std::size_t bytes_to_write_now(std::size_t size, bool& drop) {
  posix_terminal& t = the_terminal;
  drop = false;
  if (!t.answer_dropped) {
    return size;
  }
  walk_marks_to(t.bytes_written);
  if (!t.answer_dropped) {
    return size;
  }
  drop = t.inside_answer;
  // While dropping, the screen before an answer still goes out, up to it.
  const std::uint64_t next_mark_at =
      t.marks_walked < t.screen_marks.size() ? t.screen_marks[t.marks_walked].at : UINT64_MAX;
  return static_cast<std::size_t>(std::min<std::uint64_t>(size, next_mark_at - t.bytes_written));
}

void note_written(std::string_view bytes) {
  posix_terminal& t = the_terminal;
  const std::uint64_t end = t.bytes_written + bytes.size();
  if (t.answer_dropped) {
    // Written up to the next mark at most (bytes_to_write_now).
    walk_marks_to(t.bytes_written);
  } else if (end >= t.next_clear_at) {
    const std::size_t clear = last_clear_reached_by(end);
    const std::uint64_t cleared_at = t.screen_marks[clear].at;
    begin_screen_at(clear);
    bytes.remove_prefix(static_cast<std::size_t>(cleared_at - t.bytes_written));
  }
  t.screen_log.append(bytes);
  t.bytes_written = end;
  if (t.answer_dropped) {
    walk_marks_to(end);
  }
  if (t.screen_log.size() > screen_memory_limit) {
    forget_the_top();
  }
}

void drop_answer_if_drawn_again(bool drawn) {
  posix_terminal& t = the_terminal;
  if (!drawn || t.answer_dropped) {
    return;
  }
  // An answer is being edited, or is about to be, past the clears before it.
  const std::size_t first_ahead = first_mark_past(t.bytes_written);
  const bool inside = inside_an_answer_before(first_ahead);
  const auto next_answer_mark =
      std::find_if(t.screen_marks.begin() + static_cast<std::ptrdiff_t>(first_ahead), t.screen_marks.end(),
                   [](const screen_mark& mark) { return mark.kind != screen_mark_kind::cleared; });
  if (inside ||
      (next_answer_mark != t.screen_marks.end() && next_answer_mark->kind == screen_mark_kind::answer_begins)) {
    t.answer_dropped = true;
    t.marks_walked = first_ahead;
    t.inside_answer = inside;
  }
}

void platform_answer_begins(std::size_t screen_bytes) {
  add_mark(the_terminal.bytes_written + screen_bytes, screen_mark_kind::answer_begins);
}

void platform_answer_done(std::string_view shown, std::size_t still_to_come) {
  add_mark(the_terminal.bytes_written + still_to_come, screen_mark_kind::answer_ends, shown);
}

void platform_screen_cleared(std::size_t still_to_come) {
  add_mark(the_terminal.bytes_written + still_to_come, screen_mark_kind::cleared);
}

bool platform_redraw_screen() {
  draw_screen_again();
  the_terminal.redrawn = false;  // the console asked: it knows
  return true;
}

bool platform_screen_redrawn() {
  if (!std::exchange(the_terminal.redrawn, false)) {
    return false;
  }
  the_terminal.answer_dropped = false;  // the console shows the answer again now
  return true;
}
