// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Terminals on Linux and macOS: the synchronous half of the back-end, which
// the game calls. The terminal's own sequences for the clear and the
// alternate screen, termios for the key wait, and plain read and write for
// the streams. What the signal handlers do is in posix_signals.cpp.
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string_view>

#include "console/platform/platform.h"
#include "console/platform/posix_state.h"
#include "console/shared/keys.h"
#include "console/shared/typed_ahead.h"
#include "console/shared/unicode_width.h"

namespace {

// ===== Widths =====

// The player's own character set where it is UTF-8, otherwise C.UTF-8's
// (the game writes UTF-8 outside Latin-1 locales); none where neither can
// be had, as in a static build.
locale_t utf8_character_set() {
  const locale_t own = newlocale(LC_CTYPE_MASK, "", locale_t{});
  if (own != locale_t{} && std::string_view(nl_langinfo_l(CODESET, own)) == "UTF-8") {
    return own;
  }
  if (own != locale_t{}) {
    freelocale(own);
  }
  return newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
}

// The columns the C library gives a character, as the terminal's programs
// count them; one for what it calls unprintable.
std::size_t columns_in_this_locale(char32_t point) {
  static const locale_t utf8 = utf8_character_set();
  if (utf8 == locale_t{}) {
    return unicode_width(point);
  }
  const locale_t before = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(point));
  (void)uselocale(before);
  return width < 0 ? 1 : static_cast<std::size_t>(width);
}

// ===== Attempts =====

// A terminal that answers EIO has hung up (its window was closed): that
// ends the game as the hangup's signal would, even if the signal is late.
io_attempt attempt(ssize_t result, bool terminal) {
  if (result < 0 && errno == EIO && terminal) {
    end_by_hangup();
  }
  if (result >= 0) {
    return {io_status::done, static_cast<std::size_t>(result), 0};
  }
  if (errno == EINTR) {
    return {io_status::interrupted, 0, 0};
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    return {io_status::would_block, 0, 0};
  }
  return {io_status::failed, 0, errno};
}

// Whether input comes within timeout_ms, the time running on through
// signals (a resize, a stop and continue) as a player's pause does.
bool input_ready(int timeout_ms) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pollfd input{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const std::int64_t left = timeout_ms - std::min<std::int64_t>(timeout_ms, milliseconds_since(start));
    const int ready = poll(&input, 1, static_cast<int>(left));
    if (ready >= 0 || errno != EINTR) {
      return ready > 0;
    }
  }
}

// The rest of a key that arrives apart from its start (an escape
// sequence, the key after an Esc typed as Meta, the rest of a character
// over a slow line) is waited for as readline waits for it.
constexpr int same_key_ms = 500;

// Whether the bytes end in the middle of a key: an escape sequence or a
// character not yet whole.
bool ends_inside_a_key(std::string_view keys) { return whole_keys_length(keys, platform_uses_latin1()) < keys.size(); }

// The clear of a terminal that has none, as the console writes it: the
// back-end writes a line end in its place and knows the screen begins.
constexpr char teletype_clear_mark = '\f';

}  // namespace

// ===== Start and finish =====

namespace {

// A terminal that has hung up already (a game in the background let go
// only once its window closed) answers EIO, not "no terminal": that is
// the hangup, and ends the game as it does.
bool is_terminal(int stream) {
  if (isatty(stream) == 1) {
    return true;
  }
  if (errno == EIO) {
    end_by_hangup();
  }
  return false;
}

}  // namespace

bool platform_input_is_terminal() {
  static const bool terminal = is_terminal(STDIN_FILENO);
  return terminal;
}

bool platform_output_is_terminal() {
  static const bool terminal = is_terminal(STDOUT_FILENO);
  return terminal;
}

void platform_start() {
  if (!platform_input_is_terminal() && !platform_output_is_terminal()) {
    return;
  }
  // Started in the background (tolvi &): not a byte and no change of mode
  // until the shell brings the game to the foreground, and the mode saved
  // is the one the shell then gives it, not its own editor's.
  if (platform_input_is_terminal()) {
    wait_for_the_foreground(SIGTTOU);
  }
  posix_terminal& t = the_terminal;
  if (platform_output_is_terminal()) {
    t.sequences = sequences_for_terminal();
    t.columns = window_columns();
  }
  t.have_modes = platform_input_is_terminal() && take_the_terminals_mode();
  install_signal_handlers();
  // Played at the terminal, the game edits its answers itself, in game mode
  // for the whole run; with its output elsewhere, the terminal's own lines
  // serve.
  if (t.have_modes && platform_output_is_terminal()) {
    without_signals([] {
      the_terminal.keys_raw = switch_terminal_mode(terminal_mode::game);
      the_terminal.in_game_mode = the_terminal.keys_raw ? 1 : 0;
    });
  }
  // A game played at the terminal draws on a screen of its own; with its
  // input from elsewhere, its screens stay in the terminal's history.
  t.wants_alternate_screen = platform_input_is_terminal() && !t.sequences.enter.empty();
  if (t.wants_alternate_screen) {
    without_signals([] {
      write_all_or_drop(the_terminal.sequences.enter);
      the_terminal.on_alternate_screen = 1;
    });
  }
}

void platform_finish() {
  without_signals([] {
    give_terminal_back();
    the_terminal.in_game_mode = 0;
    the_terminal.on_alternate_screen = 0;
  });
}

bool platform_keys_come_raw() { return the_terminal.keys_raw; }

editing_keys platform_editing_keys() {
  const auto& keys = the_terminal.normal_mode.c_cc;
  const auto key = [](cc_t setting) { return setting == _POSIX_VDISABLE ? '\0' : static_cast<char>(setting); };
  return {key(keys[VERASE]), key(keys[VKILL]),    key(keys[VWERASE]),
          key(keys[VEOF]),   key(keys[VREPRINT]), key(keys[VLNEXT])};
}

screen_shape platform_screen_shape() {
  const terminal_sequences& s = the_terminal.sequences;
  return {the_terminal.columns, s.up, s.right, s.clear_to_end, columns_in_this_locale};
}

// As readline: the window's width, and where the window says 0 (a serial
// line, a pseudo-terminal never sized), COLUMNS, which the player may have
// set for just that, then the terminal's description, then 80.
std::size_t window_columns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  const char* columns = std::getenv("COLUMNS");
  if (columns != nullptr) {
    char* end = nullptr;
    const long value = std::strtol(columns, &end, 10);
    if (end != columns && *end == '\0' && value > 0 && value <= 10000) {
      return static_cast<std::size_t>(value);
    }
  }
  if (the_terminal.sequences.columns > 0) {
    return the_terminal.sequences.columns;
  }
  return 80;
}

bool platform_uses_latin1() {
  static const bool latin1 = [] {
    // Only the character set is asked of the locale; numbers are read and
    // written as in the C locale whatever it says.
    const char* set = std::setlocale(LC_CTYPE, "") != nullptr ? nl_langinfo(CODESET) : "";
    const std::string_view name = set != nullptr ? set : "";
    const bool single_byte = name == "ISO-8859-1" || name == "ISO-8859-15";
    (void)std::setlocale(LC_CTYPE, "C");
    return single_byte;
  }();
  return latin1;
}

void platform_exit_with_error(std::string_view what, int error) {
  platform_finish();
  // Built without allocating: this is also how running out of memory ends.
  std::array<char, 256> line{};
  const int length = std::snprintf(line.data(), line.size(), "tolvi: %.*s%s%s\n", static_cast<int>(what.size()),
                                   what.data(), error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
  // Nothing more can be done if even this cannot be written.
  const ssize_t said =
      write(STDERR_FILENO, line.data(), std::min(line.size() - 1, static_cast<std::size_t>(std::max(length, 0))));
  (void)said;
  _exit(1);
}

// ===== The streams =====

std::string_view platform_clear_sequence() {
  const std::string& clear = the_terminal.sequences.clear;
  return clear.empty() ? std::string_view(&teletype_clear_mark, 1) : std::string_view(clear);
}

namespace {

// Waits for input at the terminal, or for a signal: false when a signal
// came, or had come, first. A handler's byte in the wake pipe ends the
// wait too, so a signal that comes just before it (a change of the
// window's size as the screen is drawn) is not left waiting for the next
// key; a key costs the wait, its read and its echo, nothing more.
bool input_before_any_signal() {
  if (the_terminal.continued != 0 || the_terminal.resized != 0) {
    return false;
  }
  std::array<pollfd, 2> waits{{{STDIN_FILENO, POLLIN, 0}, {the_terminal.wake_read, POLLIN, 0}}};
  const nfds_t watched = the_terminal.wake_read >= 0 ? 2 : 1;
  if (poll(waits.data(), watched, -1) < 0) {
    return errno != EINTR;
  }
  if (watched == 2 && waits[1].revents != 0) {
    // The flags say what came; the bytes are only the wake-up.
    std::array<char, 64> bytes{};
    while (read(the_terminal.wake_read, bytes.data(), bytes.size()) > 0) {
    }
    return false;
  }
  return true;
}

}  // namespace

io_attempt platform_read_some(char* buffer, std::size_t size) {
  // Drawn again: the console may have more to show before it waits.
  if (redraw_if_needed(SIGTTIN)) {
    return {io_status::interrupted, 0, 0};
  }
  if (platform_input_is_terminal() && !input_before_any_signal()) {
    return {io_status::interrupted, 0, 0};
  }
  io_attempt got = attempt(read(STDIN_FILENO, buffer, size), platform_input_is_terminal());
  if (the_terminal.in_game_mode == 0 || got.status != io_status::done) {
    return got;
  }
  // In game mode a read waits for a key: nothing at all means the terminal
  // has hung up.
  if (got.count == 0) {
    end_by_hangup();
    return got;
  }
  // A key is handed over whole: the rest of an escape sequence is on its
  // way.
  while (got.count < size && ends_inside_a_key(std::string_view(buffer, got.count)) && input_ready(same_key_ms)) {
    const ssize_t more = read(STDIN_FILENO, buffer + got.count, size - got.count);
    if (more <= 0) {
      break;
    }
    got.count += static_cast<std::size_t>(more);
  }
  return got;
}

io_attempt platform_write_some(const char* bytes, std::size_t size) {
  // Drawn again up to an answer being edited, which its editor shows again
  // whole: what was on its way of it would go astray, and is dropped.
  drop_answer_if_drawn_again(redraw_if_needed(SIGTTOU));
  bool drop = false;
  size = bytes_to_write_now(size, drop);
  if (drop) {
    note_written(std::string_view(bytes, size));
    return {io_status::done, size, 0};
  }
  const bool terminal = platform_output_is_terminal();
  // A teletype's clear is a line end, after which its screen begins (the
  // console's mark of the clear says so).
  const bool teletype = terminal && the_terminal.sequences.clear.empty();
  if (teletype && size > 0 && bytes[0] == teletype_clear_mark) {
    const io_attempt put = attempt(write(STDOUT_FILENO, "\n", 1), terminal);
    if (put.status == io_status::done && put.count == 1) {
      note_written(std::string_view(bytes, 1));
    }
    return put;
  }
  if (teletype) {
    size = std::min(size, static_cast<std::size_t>(std::find(bytes, bytes + size, teletype_clear_mark) - bytes));
  }
  const io_attempt put = attempt(write(STDOUT_FILENO, bytes, size), terminal);
  if (put.status == io_status::done && terminal) {
    note_written(std::string_view(bytes, put.count));
  }
  return put;
}

void platform_wait_until_ready(stream which) {
  pollfd ready{which == stream::input ? STDIN_FILENO : STDOUT_FILENO,
               static_cast<short>(which == stream::input ? POLLIN : POLLOUT), 0};
  // An error or a hang-up shows at the next attempt.
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

// ===== The key wait =====

key_wait_start platform_begin_key_wait(std::string& typed_ahead) {
  if (!the_terminal.keys_raw) {
    wait_for_the_foreground(SIGTTOU);
    bool switched = false;
    without_signals([&] {
      switched = switch_terminal_mode(terminal_mode::game);
      the_terminal.in_game_mode = switched ? 1 : 0;
    });
    if (!switched) {
      return key_wait_start::cannot_wait;
    }
  }
  // What the terminal holds now, not a flood that never stops: the game
  // goes on under one, a burst's worth of its keys dropped at each wait.
  // A burst longer than the terminal's buffer (4 KB on Linux) comes in
  // pieces as the game reads them: once more is typed ahead than anyone
  // types before a prompt comes (a paste, a flood), the next piece is
  // waited for a moment, so that the rest of one burst never ends the wait
  // by itself. Keys typed ahead by hand are not waited for: the next key
  // may already be meant for the wait.
  constexpr std::size_t most_dropped = std::size_t{64} * 1024;
  constexpr std::size_t a_burst = 64;
  constexpr int next_piece_ms = 100;
  typed_ahead_bound bound{typed_ahead_limit, platform_uses_latin1()};
  std::array<char, 256> bytes{};
  while (bound.dropped < most_dropped &&
         input_ready(typed_ahead.size() + bound.dropped >= a_burst ? next_piece_ms : 0)) {
    const io_attempt got = platform_read_some(bytes.data(), bytes.size());
    if (got.status == io_status::interrupted) {
      continue;
    }
    if (got.status != io_status::done || got.count == 0) {
      break;
    }
    take_typed_ahead(bound, typed_ahead, std::string_view(bytes.data(), got.count));
  }
  return bound.dropped > 0 ? key_wait_start::dropped_keys : key_wait_start::waiting;
}

io_attempt platform_read_key_burst(char* buffer, std::size_t size) { return platform_read_some(buffer, size); }

void platform_end_key_wait() {
  if (the_terminal.keys_raw) {
    return;
  }
  without_signals([] {
    switch_terminal_mode(terminal_mode::normal);
    the_terminal.in_game_mode = 0;
  });
}

// A terminal is left only by the player's own signal, which the game
// already answers.
void platform_game_under_way(bool /*under_way*/) {}
