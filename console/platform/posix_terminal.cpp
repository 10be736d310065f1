// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Terminals on Linux and macOS: the synchronous half of the back-end, which
// the game calls. The terminal's own sequences for the clear and the
// alternate screen, termios for the key wait, and plain read and write for
// the streams. What the signal handlers do is in posix_signals.cpp.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/platform/platform.h"
#include "console/platform/posix_state.h"

namespace {

// ===== Attempts =====

io_attempt attempt(ssize_t result) {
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

bool input_ready(int timeout_ms) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, timeout_ms) > 0;
}

// An arrow or a function key sends an escape sequence; its bytes arrive
// together, so what follows the first byte within a moment is the same key.
constexpr int same_key_ms = 30;

}  // namespace

// ===== Start and finish =====

bool platform_input_is_terminal() {
  static const bool terminal = isatty(STDIN_FILENO) == 1;
  return terminal;
}

bool platform_output_is_terminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

void platform_start() {
  if (!platform_input_is_terminal() && !platform_output_is_terminal()) {
    return;
  }
  posix_terminal& t = the_terminal;
  if (platform_output_is_terminal()) {
    t.sequences = sequences_for_terminal();
  }
  t.have_modes = platform_input_is_terminal() && tcgetattr(STDIN_FILENO, &t.normal_mode) == 0;
  if (t.have_modes) {
    t.key_mode = t.normal_mode;
    t.key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.key_mode.c_cc[VMIN] = 1;
    t.key_mode.c_cc[VTIME] = 0;
  }
  install_signal_handlers();
  // A game played at the terminal draws on a screen of its own; with its
  // input from elsewhere, its screens stay in the terminal's history.
  t.wants_alternate_screen = platform_input_is_terminal() && !t.sequences.enter.empty();
  if (t.wants_alternate_screen) {
    without_signals([] {
      write_plainly(the_terminal.sequences.enter);
      the_terminal.on_alternate_screen = 1;
    });
  }
}

void platform_finish() {
  without_signals([] {
    give_terminal_back();
    the_terminal.in_key_mode = 0;
    the_terminal.on_alternate_screen = 0;
  });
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
  return clear.empty() ? teletype_clear : std::string_view(clear);
}

io_attempt platform_read_some(char* buffer, std::size_t size) {
  take_terminal_back_if_continued();
  return attempt(read(STDIN_FILENO, buffer, size));
}

io_attempt platform_write_some(const char* bytes, std::size_t size) {
  take_terminal_back_if_continued();
  const io_attempt put = attempt(write(STDOUT_FILENO, bytes, size));
  if (put.status == io_status::done && platform_output_is_terminal()) {
    remember_on_screen(std::string_view(bytes, put.count));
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

bool platform_begin_key_wait(std::string& typed_ahead) {
  bool switched = false;
  without_signals([&] {
    switched = the_terminal.have_modes && tcsetattr(STDIN_FILENO, TCSANOW, &the_terminal.key_mode) == 0;
    the_terminal.in_key_mode = switched ? 1 : 0;
  });
  if (!switched) {
    return false;
  }
  std::array<char, 256> bytes{};
  while (input_ready(0)) {
    const io_attempt got = platform_read_some(bytes.data(), bytes.size());
    if (got.status == io_status::interrupted) {
      continue;
    }
    if (got.status != io_status::done || got.count == 0) {
      break;
    }
    typed_ahead.append(bytes.data(), got.count);
  }
  return true;
}

io_attempt platform_read_key_burst(char* buffer, std::size_t size) {
  io_attempt got = platform_read_some(buffer, size);
  if (got.status == io_status::done && got.count > 0 && buffer[0] == '\x1b') {
    while (got.count < size && input_ready(same_key_ms)) {
      const io_attempt more = platform_read_some(buffer + got.count, size - got.count);
      if (more.status != io_status::done || more.count == 0) {
        break;
      }
      got.count += more.count;
    }
  }
  return got;
}

void platform_end_key_wait() {
  without_signals([] {
    tcsetattr(STDIN_FILENO, TCSANOW, &the_terminal.normal_mode);
    the_terminal.in_key_mode = 0;
  });
}
