// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The POSIX back-end's memory of the screen, for drawing it again after fg,
// a change of the window's size or Ctrl-L: the bytes written since the last
// clear, except those of an answer being edited, which the editor shows
// again itself and which are remembered as they are finally shown.
//
// The console says where an answer begins and ends as counts of bytes it
// has not yet written, so that nothing is flushed early for it: marks at
// those places of the stream of written bytes.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "console/platform/platform.h"
#include "console/platform/posix_state.h"

namespace {

// Takes the marks the written bytes have reached.
void pass_marks() {
  posix_terminal& t = the_terminal;
  while (!t.answer_marks.empty() && t.answer_marks.front().at <= t.bytes_written) {
    answer_mark mark = std::move(t.answer_marks.front());
    t.answer_marks.pop_front();
    t.inside_answer = mark.begins;
    if (!mark.begins) {
      if (t.answer_dropped) {
        write_all_or_drop(mark.shown);
        t.answer_dropped = false;
      }
      remember_on_screen(mark.shown, false);
    }
  }
}

std::uint64_t next_mark() {
  const posix_terminal& t = the_terminal;
  return t.answer_marks.empty() ? UINT64_MAX : t.answer_marks.front().at;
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

namespace {

// Past this the top of a screen is forgotten; no screen of the game is
// anywhere near it.
constexpr std::size_t screen_memory_limit = std::size_t{256} * 1024;

}  // namespace

void remember_on_screen(std::string_view written, bool cleared) {
  std::string& memory = the_terminal.screen_memory;
  if (cleared) {
    memory.clear();
  }
  const std::string& clear = the_terminal.sequences.clear;
  if (clear.empty()) {
    memory.append(written);
    if (memory.size() > screen_memory_limit) {
      memory.erase(0, memory.size() - screen_memory_limit);
    }
    return;
  }
  // Only the bytes just written (and a clear split across the last write)
  // are searched, never the screen remembered, so a write costs what it
  // writes.
  const std::size_t kept = memory.size();
  memory.append(written);
  const std::size_t search_from = kept >= clear.size() ? kept - clear.size() + 1 : 0;
  // Forward, as find looks for the first byte with memchr; the last clear
  // is the screen's start.
  std::size_t screen_start = 0;
  for (std::size_t found = memory.find(clear, search_from); found != std::string::npos;
       found = memory.find(clear, found + clear.size())) {
    screen_start = found + clear.size();
  }
  memory.erase(0, screen_start);
  if (memory.size() > screen_memory_limit) {
    memory.erase(0, memory.size() - screen_memory_limit);
  }
}

std::size_t bytes_to_write_now(std::size_t size, bool& drop) {
  pass_marks();
  const posix_terminal& t = the_terminal;
  const auto before_mark = static_cast<std::size_t>(std::min<std::uint64_t>(size, next_mark() - t.bytes_written));
  drop = t.answer_dropped && t.inside_answer;
  // While dropping, the screen before an answer still goes out, up to it.
  return t.answer_dropped ? before_mark : size;
}

void note_written(std::string_view bytes, bool remembered) {
  posix_terminal& t = the_terminal;
  while (!bytes.empty()) {
    pass_marks();
    const auto run = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), next_mark() - t.bytes_written));
    if (remembered && !t.inside_answer) {
      remember_on_screen(bytes.substr(0, run), false);
    }
    t.bytes_written += run;
    bytes.remove_prefix(run);
  }
  pass_marks();
}

void drop_answer_if_drawn_again(bool drawn) {
  pass_marks();
  posix_terminal& t = the_terminal;
  if (drawn && (t.inside_answer || (!t.answer_marks.empty() && t.answer_marks.front().begins))) {
    t.answer_dropped = true;
  }
}

void platform_answer_begins(std::size_t screen_bytes) {
  the_terminal.answer_marks.push_back({the_terminal.bytes_written + screen_bytes, true, {}});
  pass_marks();
}

void platform_answer_done(std::string_view shown, std::size_t still_to_come) {
  the_terminal.answer_marks.push_back({the_terminal.bytes_written + still_to_come, false, std::string(shown)});
  pass_marks();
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
