// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The POSIX back-end's memory of the screen, for drawing it again after fg,
// a change of the window's size or Ctrl-L: the bytes written since the last
// clear, except those of an answer being edited, which the editor shows
// again itself and which are remembered as they are finally shown.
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

bool marks_ahead() { return the_terminal.first_mark < the_terminal.screen_marks.size(); }

// Takes the marks the written bytes have reached.
void take_marks_reached() {
  posix_terminal& t = the_terminal;
  for (; marks_ahead() && t.screen_marks[t.first_mark].at <= t.bytes_written; ++t.first_mark) {
    const screen_mark& mark = t.screen_marks[t.first_mark];
    switch (mark.kind) {
      case screen_mark_kind::answer_begins:
        t.inside_answer = true;
        break;
      case screen_mark_kind::answer_ends: {
        t.inside_answer = false;
        const std::string_view shown = std::string_view(t.answers_shown).substr(t.answers_taken, mark.shown_length);
        t.answers_taken += mark.shown_length;
        if (t.answer_dropped) {
          write_all_or_drop(shown);
          t.answer_dropped = false;
        }
        remember_on_screen(shown);
        break;
      }
      case screen_mark_kind::cleared:
        t.screen_memory.clear();
        break;
    }
  }
  if (marks_ahead()) {
    t.next_mark_at = t.screen_marks[t.first_mark].at;
    return;
  }
  t.screen_marks.clear();
  t.first_mark = 0;
  t.answers_shown.clear();
  t.answers_taken = 0;
  t.next_mark_at = UINT64_MAX;
}

// Called at every write, which mostly reaches no mark: that test inline.
inline void pass_marks() {
  if (the_terminal.next_mark_at <= the_terminal.bytes_written) {
    take_marks_reached();
  }
}

void add_mark(std::uint64_t at, screen_mark_kind kind, std::string_view shown = {}) {
  posix_terminal& t = the_terminal;
  t.screen_marks.push_back({at, kind, shown.size()});
  t.answers_shown.append(shown);
  t.next_mark_at = std::min(t.next_mark_at, at);
  pass_marks();
}

}  // namespace

void draw_screen_again() {
  if (!the_terminal.sequences.clear.empty()) {
    write_all_or_drop(the_terminal.sequences.clear);
  } else {
    // A teletype cannot clear: the screen again, after a blank line.
    write_all_or_drop("\n");
  }
  write_all_or_drop(the_terminal.screen_memory);
  the_terminal.redrawn = true;
}

// The console marks each clear, so what is written is never searched for
// one: remembering costs what is written.
void remember_on_screen(std::string_view written) {
  std::string& memory = the_terminal.screen_memory;
  memory.append(written);
  if (memory.size() > screen_memory_limit) {
    memory.erase(0, memory.size() - screen_memory_limit);
  }
}

std::size_t bytes_to_write_now(std::size_t size, bool& drop) {
  pass_marks();
  const posix_terminal& t = the_terminal;
  const auto before_mark = static_cast<std::size_t>(std::min<std::uint64_t>(size, t.next_mark_at - t.bytes_written));
  drop = t.answer_dropped && t.inside_answer;
  // While dropping, the screen before an answer still goes out, up to it.
  return t.answer_dropped ? before_mark : size;
}

void note_written(std::string_view bytes) {
  posix_terminal& t = the_terminal;
  while (!bytes.empty()) {
    pass_marks();
    const auto run = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), t.next_mark_at - t.bytes_written));
    if (!t.inside_answer) {
      remember_on_screen(bytes.substr(0, run));
    }
    t.bytes_written += run;
    bytes.remove_prefix(run);
  }
  pass_marks();
}

void drop_answer_if_drawn_again(bool drawn) {
  pass_marks();
  posix_terminal& t = the_terminal;
  if (!drawn) {
    return;
  }
  // An answer is being edited, or is about to be, past the clears before it.
  const auto next_answer_mark =
      std::find_if(t.screen_marks.begin() + static_cast<std::ptrdiff_t>(t.first_mark), t.screen_marks.end(),
                   [](const screen_mark& mark) { return mark.kind != screen_mark_kind::cleared; });
  if (t.inside_answer ||
      (next_answer_mark != t.screen_marks.end() && next_answer_mark->kind == screen_mark_kind::answer_begins)) {
    t.answer_dropped = true;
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
