// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Terminals on Linux and macOS: the terminal's own sequences for the clear
// and the alternate screen, termios for the key wait, signals that give the
// terminal back, and plain read and write for the streams.
//
// The terminal is the player's: whenever the game stops running on it (an
// exit, a terminating signal, Ctrl-Z) it gets its normal mode and its own
// screen back, and when the game is continued it takes them again and draws
// its screen anew.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "console/terminal.h"
#include "console/terminal_sequences.h"

namespace {

terminal_sequences sequences;  // set at start, only read after that

termios normal_mode;
termios key_mode;
bool have_modes = false;  // the input is a terminal whose mode could be read

// Read by the signal handlers; changed only with those signals blocked.
volatile sig_atomic_t on_alternate_screen = 0;
volatile sig_atomic_t in_key_mode = 0;
volatile sig_atomic_t continued = 0;  // set when the process was stopped and has gone on

bool wants_alternate_screen = false;

// What is on the game's screen: the bytes written since the last clear,
// drawn again when the game is continued.
constexpr std::size_t screen_memory_limit = std::size_t{256} * 1024;
std::string screen_memory;

// Writes all of it, for the handlers and for redrawing: no allocating, no
// errors to report (the streams report their own at the next write).
void write_plainly(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && errno == EAGAIN) {
      pollfd ready{STDOUT_FILENO, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else if (put == 0 || errno != EINTR) {
      return;
    }
  }
}

// The player's normal mode and shell screen. Safe in a signal handler.
void give_terminal_back() {
  if (in_key_mode != 0) {
    tcsetattr(STDIN_FILENO, TCSANOW, &normal_mode);
  }
  if (on_alternate_screen != 0) {
    write_plainly(sequences.leave);
  }
}

// Every signal whose default action ends the process. Synchronous faults are
// among them: a crash should not leave the terminal raw either.
constexpr std::array ending_signals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGSEGV, SIGUSR1,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
};

// The signals that stop the process: Ctrl-Z, and a background game that
// touches the terminal.
constexpr std::array stopping_signals = {SIGTSTP, SIGTTIN, SIGTTOU};

sigset_t handled_signals;

extern "C" void give_back_and_end(int signal_number) {
  give_terminal_back();
  // SA_RESETHAND has put the default action back, and the signal is
  // blocked in here: it ends the process as soon as this returns.
  (void)raise(signal_number);
}

extern "C" void give_back_and_stop(int signal_number) {
  const int saved_errno = errno;
  give_terminal_back();
  on_alternate_screen = 0;
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(signal_number, &stop, &ours);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  (void)raise(signal_number);  // stopped here until the shell continues us
  sigprocmask(SIG_BLOCK, &just_this, nullptr);
  sigaction(signal_number, &ours, nullptr);
  // The mode and the screen are taken back by the game itself, at its next
  // read or write, and only as they are then.
  continued = 1;
  errno = saved_errno;
}

extern "C" void note_continued(int /*signal_number*/) { continued = 1; }

void handle(int signal_number, void (*handler)(int), int flags) {
  struct sigaction previous {};
  sigaction(signal_number, nullptr, &previous);
  // A signal the program was started to ignore stays ignored.
  if (previous.sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  // While one handler runs the others wait, so they never see a half-done
  // change of mode or screen.
  action.sa_mask = handled_signals;
  sigaction(signal_number, &action, nullptr);
}

// Every signal the game handles, each with its handler and flags.
template <typename visitor>
void for_each_handled_signal(visitor visit) {
  for (const int signal_number : ending_signals) {
    visit(signal_number, give_back_and_end, SA_RESETHAND);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    visit(signal_number, give_back_and_end, SA_RESETHAND);
  }
  // No SA_RESTART: a read that waits for the player returns, so that the
  // game can take its terminal back at once.
  for (const int signal_number : stopping_signals) {
    visit(signal_number, give_back_and_stop, 0);
  }
  visit(SIGCONT, note_continued, 0);
}

void install_handlers() {
  sigemptyset(&handled_signals);
  for_each_handled_signal([](int signal_number, void (*)(int), int) { sigaddset(&handled_signals, signal_number); });
  // Only once the mask is whole: each handler holds off all the others.
  for_each_handled_signal(handle);
}

// Runs a change of the terminal's state with the handled signals held off.
template <typename change>
void without_signals(change make_change) {
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &handled_signals, &previous);
  make_change();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// After Ctrl-Z and fg: the alternate screen, the key mode if a wait is still
// going on, and the screen as it was.
void take_terminal_back_if_continued() {
  if (continued == 0) {
    return;
  }
  // Continued in the background (bg): the terminal is the shell's until the
  // game is brought back to the foreground, which stops and continues it.
  const pid_t foreground = tcgetpgrp(output_is_terminal() ? STDOUT_FILENO : STDIN_FILENO);
  if (foreground != -1 && foreground != getpgrp()) {
    return;
  }
  without_signals([] {
    continued = 0;
    if (in_key_mode != 0) {
      tcsetattr(STDIN_FILENO, TCSANOW, &key_mode);
    }
    if (wants_alternate_screen) {
      write_plainly(sequences.enter);
      on_alternate_screen = 1;
    }
  });
  if (!sequences.clear.empty()) {
    write_plainly(sequences.clear);
    write_plainly(screen_memory);
  }
}

// Keeps what the screen shows: everything since the last clear.
void remember_on_screen(std::string_view written) {
  if (sequences.clear.empty()) {
    return;
  }
  // A clear split between two writes is missed, which costs only memory:
  // drawing the bytes again clears again.
  const std::size_t kept = screen_memory.size();
  screen_memory.append(written);
  const std::size_t search_from = kept >= sequences.clear.size() ? kept - sequences.clear.size() + 1 : 0;
  const std::size_t clear = screen_memory.rfind(sequences.clear);
  if (clear != std::string::npos && clear >= search_from) {
    screen_memory.erase(0, clear + sequences.clear.size());
  }
  if (screen_memory.size() > screen_memory_limit) {
    screen_memory.erase(0, screen_memory.size() - screen_memory_limit);
  }
}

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

// One read of keys, as the streams read: taken again after a signal, and
// waited for when the stream was left non-blocking by whoever started us.
// -1 when it failed.
ssize_t read_keys(char* buffer, std::size_t size) {
  const io_attempt got = retry_until_done(stream::input, [&] { return read_some(buffer, size); });
  return got.status == io_status::done ? static_cast<ssize_t>(got.count) : -1;
}

// An arrow or a function key sends an escape sequence; its bytes arrive
// together, so what follows the first byte within a moment is the same key.
constexpr int same_key_ms = 30;

}  // namespace

bool input_is_terminal() {
  static const bool terminal = isatty(STDIN_FILENO) == 1;
  return terminal;
}

bool output_is_terminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

void start_terminal() {
  if (!input_is_terminal() && !output_is_terminal()) {
    return;
  }
  if (output_is_terminal()) {
    sequences = sequences_for_terminal();
  }
  have_modes = input_is_terminal() && tcgetattr(STDIN_FILENO, &normal_mode) == 0;
  if (have_modes) {
    key_mode = normal_mode;
    key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
  }
  install_handlers();
  // A game played at the terminal draws on a screen of its own; with its
  // input from elsewhere, its screens stay in the terminal's history.
  wants_alternate_screen = input_is_terminal() && !sequences.enter.empty();
  if (wants_alternate_screen) {
    without_signals([] {
      write_plainly(sequences.enter);
      on_alternate_screen = 1;
    });
  }
}

void finish_terminal() {
  without_signals([] {
    give_terminal_back();
    in_key_mode = 0;
    on_alternate_screen = 0;
  });
}

std::string_view terminal_clear_sequence() { return sequences.clear.empty() ? teletype_clear : sequences.clear; }

io_attempt read_some(char* buffer, std::size_t size) {
  take_terminal_back_if_continued();
  return attempt(read(STDIN_FILENO, buffer, size));
}

io_attempt write_some(const char* bytes, std::size_t size) {
  take_terminal_back_if_continued();
  const io_attempt put = attempt(write(STDOUT_FILENO, bytes, size));
  if (put.status == io_status::done && output_is_terminal()) {
    remember_on_screen(std::string_view(bytes, put.count));
  }
  return put;
}

void wait_until_ready(stream which) {
  pollfd ready{which == stream::input ? STDIN_FILENO : STDOUT_FILENO,
               static_cast<short>(which == stream::input ? POLLIN : POLLOUT), 0};
  // An error or a hang-up shows at the next attempt.
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

void exit_with_error(std::string_view what, int error) {
  finish_terminal();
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

void wait_for_fresh_key(std::string& typed_ahead, void (*show_prompt)()) {
  bool switched = false;
  without_signals([&] {
    switched = have_modes && tcsetattr(STDIN_FILENO, TCSANOW, &key_mode) == 0;
    in_key_mode = switched ? 1 : 0;
  });
  if (!switched) {
    show_prompt();
    return;
  }

  // Whatever was typed before the prompt (the rest of a line, a line typed
  // ahead) belongs to the next read, not to this wait.
  std::array<char, 256> bytes{};
  while (input_ready(0)) {
    const ssize_t got = read_keys(bytes.data(), bytes.size());
    if (got <= 0) {
      break;
    }
    typed_ahead.append(bytes.data(), static_cast<std::size_t>(got));
  }
  show_prompt();

  const ssize_t got = read_keys(bytes.data(), bytes.size());
  if (got > 0) {
    const auto count = static_cast<std::size_t>(got);
    if (bytes[0] == '\x1b') {
      while (input_ready(same_key_ms) && read_keys(bytes.data(), bytes.size()) > 0) {
      }
    } else {
      // Keys typed quickly after the one that ends the wait are answers.
      const std::size_t key = std::min(count, utf8_length(static_cast<unsigned char>(bytes[0])));
      typed_ahead.append(bytes.data() + key, count - key);
    }
  }

  without_signals([] {
    tcsetattr(STDIN_FILENO, TCSANOW, &normal_mode);
    in_key_mode = 0;
  });
}
