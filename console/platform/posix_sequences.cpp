// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
#include "console/platform/posix_sequences.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#if TOLVI_HAS_TERMINFO
// curses.h for use_env alone: without its macros, which take common names.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace {

std::string* expanding = nullptr;

extern "C" int append_byte(int byte) {
  expanding->push_back(static_cast<char>(byte));
  return byte;
}

// A capability with its padding worked out, or "" where there is none.
std::string capability(const char* name) {
  // tigetstr's parameter is not const in every curses.
  std::array<char, 16> writable_name{};
  std::copy_n(name, std::min(std::char_traits<char>::length(name), writable_name.size() - 1), writable_name.data());
  const char* value = tigetstr(writable_name.data());
  // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's mark for "not a string"
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  std::string expanded;
  expanding = &expanded;
  tputs(value, 1, append_byte);
  expanding = nullptr;
  return expanded;
}

}  // namespace
#endif

namespace {

// Terminals that speak as xterm does, known by name where terminfo has not
// got them.
terminal_sequences xterm() { return {"\x1b[H\x1b[2J", "\x1b[?1049h", "\x1b[?1049l", "\x1b[A", "\x1b[C", "\x1b[J"}; }

terminal_sequences known_by_name(std::string_view term) {
  for (const std::string_view family :
       {"xterm", "screen", "tmux", "rxvt", "alacritty", "foot", "kitty", "wezterm", "st-"}) {
    if (term.starts_with(family)) {
      return xterm();
    }
  }
  if (term == "st") {
    return xterm();
  }
  if (term == "linux" || term.starts_with("vt1") || term.starts_with("vt2")) {
    return {"\x1b[H\x1b[J", "", "", "\x1b[A", "\x1b[C", "\x1b[J"};
  }
  return {};
}

}  // namespace

terminal_sequences sequences_for_terminal() {
  const char* name = std::getenv("TERM");
  if (name == nullptr) {
    return {};
  }
#if TOLVI_HAS_TERMINFO
  int error = 0;
  // The description's own width, not one that curses takes from the
  // window or the environment: the window is asked first, elsewhere.
  use_env(FALSE);
  if (setupterm(nullptr, STDOUT_FILENO, &error) == 0) {
    std::array<char, 8> cols_name{'c', 'o', 'l', 's'};  // tigetnum's parameter is not const in every curses
    const int cols = tigetnum(cols_name.data());
    return {capability("clear"),
            capability("smcup"),
            capability("rmcup"),
            capability("cuu1"),
            capability("cuf1"),
            capability("ed"),
            cols > 0 ? static_cast<std::size_t>(cols) : 0};
  }
#endif
  return known_by_name(name);
}
