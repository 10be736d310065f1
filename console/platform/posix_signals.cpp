// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Signals on a POSIX terminal: the asynchronous half of the back-end.
//
// The terminal is the player's: whenever the game stops running on it (a
// terminating signal, Ctrl-Z) it gets its normal mode and its own screen
// back. The model that makes this safe:
//
// - Every handled signal is handled for the whole run, and each handler
//   runs with all the others blocked, so handlers never interleave.
// - A handler touches only what is set before the handlers are installed
//   and never changed after (the modes, the sequences) and the
//   sig_atomic_t flags; it calls only tcgetpgrp, getpgrp, tcsetattr,
//   tcflow, fcntl, write, clock_gettime, nanosleep, sigaction, sigprocmask
//   and raise, which are async-signal-safe.
// - Only a game in the foreground touches the terminal: from the
//   background the terminal's mode and screen are the shell's. A handler
//   that finds the game in the background leaves the terminal alone. The
//   game itself, when it needs the terminal from the background (started
//   with `tolvi &`, or continued by bg), stops its process group with
//   SIGTTOU or SIGTTIN as the terminal would, so the shell says "Stopped",
//   and goes on only once fg has brought it to the foreground: it never
//   spins, and never reads a mode the shell has lent to its own editor.
// - Giving the terminal back restarts output stopped with Ctrl-S first, so
//   that the alternate screen's end reaches the screen; its writes wait a
//   quarter of a second at most all the same.
// - The terminal's mode changes in one routine (switch_terminal_mode), and
//   a signal's default action is taken in one (raise_with_default_action).
// - The game changes those flags and the terminal's mode or screen only
//   with the handled signals blocked (without_signals), so a handler sees
//   each change done or not begun, never half of it.
// - A terminating signal gives the terminal back and then ends the process
//   by the same signal, so the exit status says which one it was. A hangup
//   that was ignored at start (nohup) leaves a terminal that is gone: the
//   game ends as at the end of its input, with status 0 and nothing more
//   written.
// - A stopping signal gives the terminal back and stops; once continued, it
//   only sets a flag, as a change of the window's size does. The game
//   itself takes the terminal back and redraws at its next read or write,
//   where allocating and long writes are safe.
// - A handler that sets a flag also writes a byte to a pipe that the wait
//   for a key watches beside the terminal: a signal just before the wait
//   ends it at once, with no mask set and reset around each wait.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>

#include "console/platform/platform.h"
#include "console/platform/posix_state.h"

posix_terminal the_terminal;

// ===== Giving the terminal back =====

void write_all_or_drop(std::string_view bytes) {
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

bool in_the_foreground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground == -1 || foreground == getpgrp();
}

bool take_the_terminals_mode() {
  termios now{};
  if (tcgetattr(STDIN_FILENO, &now) != 0) {
    return false;
  }
  // Keys one by one and unechoed; Ctrl-C, Ctrl-\ and Ctrl-Z still signal.
  // Without the extensions, the driver takes no key of the game's own:
  // the BSDs' and macOS's would keep Ctrl-V (lnext) and Ctrl-O (discard,
  // which throws the screens away) even in this mode, so those go too
  // where the mode keeps them.
  the_terminal.normal_mode = now;
  the_terminal.game_mode = now;
  the_terminal.game_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
#ifdef VLNEXT
  the_terminal.game_mode.c_cc[VLNEXT] = _POSIX_VDISABLE;
#endif
#ifdef VDISCARD
  the_terminal.game_mode.c_cc[VDISCARD] = _POSIX_VDISABLE;
#endif
  the_terminal.game_mode.c_cc[VMIN] = 1;
  the_terminal.game_mode.c_cc[VTIME] = 0;
  return true;
}

bool switch_terminal_mode(terminal_mode mode) {
  if (!the_terminal.have_modes || !in_the_foreground()) {
    return false;
  }
  const termios& wanted = mode == terminal_mode::game ? the_terminal.game_mode : the_terminal.normal_mode;
  return tcsetattr(STDIN_FILENO, TCSANOW, &wanted) == 0;
}

void raise_with_default_action(int signal_number) {
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  struct sigaction ours {};
  sigaction(signal_number, &by_default, &ours);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigset_t previous;
  sigprocmask(SIG_UNBLOCK, &just_this, &previous);
  (void)raise(signal_number);  // a stopping signal: stopped here until continued
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(signal_number, &ours, nullptr);
}

void wait_for_the_foreground(int stop_signal) {
  while (!in_the_foreground()) {
    struct sigaction current {};
    sigaction(stop_signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) {
      return;  // nothing can stop the game: the terminal's own rules apply
    }
    // The whole process group, as the terminal stops a job (a pipeline).
    kill(0, stop_signal);
    if (!in_the_foreground()) {
      // Continued in the background again, or an orphaned group, which no
      // stopping signal stops: a pause, never a spin.
      const timespec pause{0, 100000000};
      nanosleep(&pause, nullptr);
    }
  }
}

std::int64_t milliseconds_since(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  constexpr std::int64_t per_second = 1000;
  constexpr std::int64_t nanoseconds_per_millisecond = 1000000;
  return static_cast<std::int64_t>(now.tv_sec - start.tv_sec) * per_second +
         static_cast<std::int64_t>(now.tv_nsec - start.tv_nsec) / nanoseconds_per_millisecond;
}

namespace {

// Writes what it can within a quarter of a second: output stopped with
// Ctrl-S would hold a plain write for ever.
void write_within_250_ms(std::string_view bytes) {
  constexpr std::int64_t patience_ms = 250;
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  const bool made_non_blocking =
      flags != -1 && (flags & O_NONBLOCK) == 0 && fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) == 0;
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (!bytes.empty()) {
    const ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && (errno == EAGAIN || errno == EINTR) && milliseconds_since(start) < patience_ms) {
      const timespec pause{0, 5000000};
      nanosleep(&pause, nullptr);
    } else {
      break;
    }
  }
  if (made_non_blocking) {
    fcntl(STDOUT_FILENO, F_SETFL, flags);
  }
}

}  // namespace

void give_terminal_back() {
  // Nothing was taken (the streams are pipes, or the game has finished):
  // nothing to give back, and no call to make.
  if ((the_terminal.in_game_mode == 0 && the_terminal.on_alternate_screen == 0) || !in_the_foreground()) {
    return;
  }
  // Output stopped by the terminal's stop key (Ctrl-S) resumes only after
  // a TCOOFF; TCOON alone undoes only a TCOOFF. A failure (the output is
  // not a terminal) changes nothing.
  tcflow(STDOUT_FILENO, TCOOFF);
  tcflow(STDOUT_FILENO, TCOON);
  if (the_terminal.on_alternate_screen != 0) {
    write_within_250_ms(the_terminal.sequences.leave);
  }
  if (the_terminal.in_game_mode != 0) {
    switch_terminal_mode(terminal_mode::normal);
  }
}

// ===== The signals and their handlers =====

namespace {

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
#ifdef SIGEMT  // the BSDs, and Linux on MIPS, Alpha and SPARC
    SIGEMT,
#endif
};

// The signals that stop the process: Ctrl-Z, and a background game that
// touches the terminal.
constexpr std::array stopping_signals = {SIGTSTP, SIGTTIN, SIGTTOU};

extern "C" void give_back_and_end(int signal_number) {
  give_terminal_back();
  raise_with_default_action(signal_number);
}

// Ends the wait for a key, if the game is in it or about to be.
void wake_the_wait() {
  if (the_terminal.wake_write >= 0) {
    const char byte = 0;
    const ssize_t written = write(the_terminal.wake_write, &byte, 1);
    (void)written;  // a full pipe already wakes the wait
  }
}

extern "C" void give_back_and_stop(int signal_number) {
  const int saved_errno = errno;
  give_terminal_back();
  the_terminal.on_alternate_screen = 0;
  the_terminal.gave_mode_back = 1;
  raise_with_default_action(signal_number);
  // The mode and the screen are taken back by the game itself, at its next
  // read or write, and only as they are then.
  the_terminal.continued = 1;
  wake_the_wait();
  errno = saved_errno;
}

// Sets a flag for the game to act on, and ends its wait for a key.
void note(volatile sig_atomic_t& flag) {
  const int saved_errno = errno;
  flag = 1;
  wake_the_wait();
  errno = saved_errno;
}

extern "C" void note_continued(int /*signal_number*/) { note(the_terminal.continued); }

extern "C" void note_resized(int /*signal_number*/) { note(the_terminal.resized); }

void handle(int signal_number, void (*handler)(int), int flags) {
  struct sigaction previous {};
  sigaction(signal_number, nullptr, &previous);
  // A signal the program was started to ignore stays ignored.
  if (previous.sa_handler == SIG_IGN) {
    the_terminal.hangup_ignored = the_terminal.hangup_ignored || signal_number == SIGHUP;
    return;
  }
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = the_terminal.handled_signals;
  sigaction(signal_number, &action, nullptr);
}

// Every signal the game handles, each with its handler and flags: the one
// list that both the mask and the handlers are made from.
template <typename visitor>
void for_each_handled_signal(visitor visit) {
  // sa_flags is an int; glibc spells this flag as an unsigned constant.
  constexpr int once = static_cast<int>(SA_RESETHAND);
  for (const int signal_number : ending_signals) {
    visit(signal_number, give_back_and_end, once);
  }
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  // Real-time signals end a process too, where the system has them
  // (Darwin and OpenBSD have none).
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    visit(signal_number, give_back_and_end, once);
  }
#endif
  // No SA_RESTART: a read that waits for the player returns, so that the
  // game can take its terminal back at once.
  for (const int signal_number : stopping_signals) {
    visit(signal_number, give_back_and_stop, 0);
  }
  visit(SIGCONT, note_continued, 0);
  visit(SIGWINCH, note_resized, 0);
}

// The wake pipe, above the standard streams (one may be closed, and the
// pipe must not take its place), neither end left to another program, and
// neither end ever blocking: a handler's byte is dropped when the pipe is
// full, which already says the wait is to end.
void open_the_wake_pipe() {
  std::array<int, 2> ends{-1, -1};
  if (pipe(ends.data()) != 0) {
    return;
  }
  bool made = true;
  for (int& end : ends) {
    const int above = fcntl(end, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(end);
    end = above;
    made = made && above >= 0 && fcntl(above, F_SETFL, O_NONBLOCK) == 0;
  }
  if (!made) {
    for (const int end : ends) {
      if (end >= 0) {
        close(end);
      }
    }
    return;
  }
  the_terminal.wake_read = ends[0];
  the_terminal.wake_write = ends[1];
}

}  // namespace

void install_signal_handlers() {
  if (platform_input_is_terminal()) {
    open_the_wake_pipe();
  }
  sigemptyset(&the_terminal.handled_signals);
  for_each_handled_signal(
      [](int signal_number, void (*)(int), int) { sigaddset(&the_terminal.handled_signals, signal_number); });
  // Only once the mask is whole: each handler holds off all the others.
  for_each_handled_signal(handle);
}

// ===== Stopped, continued, resized: the screen drawn again =====

bool redraw_if_needed(int stop_signal) {
  if (the_terminal.continued == 0 && the_terminal.resized == 0) {
    return false;
  }
  // Continued in the background (bg): the terminal is the shell's until fg.
  wait_for_the_foreground(stop_signal);
  bool was_stopped = false;
  without_signals([&] {
    was_stopped = the_terminal.continued != 0;
    the_terminal.continued = 0;
    the_terminal.resized = 0;
    // The player may have set the terminal's keys while the game was
    // stopped (stty erase ^X, then fg): the mode it finds is its normal one
    // from now on, and its keys the editor's.
    if (the_terminal.gave_mode_back != 0 && the_terminal.have_modes) {
      (void)take_the_terminals_mode();
    }
    the_terminal.gave_mode_back = 0;
    if (was_stopped && the_terminal.in_game_mode != 0) {
      switch_terminal_mode(terminal_mode::game);
    }
    if (was_stopped && the_terminal.wants_alternate_screen) {
      write_all_or_drop(the_terminal.sequences.enter);
      the_terminal.on_alternate_screen = 1;
    }
  });
  the_terminal.columns = window_columns();
  if (the_terminal.sequences.clear.empty() && !was_stopped) {
    return false;  // a teletype's screen does not change with the window
  }
  draw_screen_again();
  return true;
}

void end_by_hangup() {
  // Asked of the system too: the terminal may be found gone before the
  // handlers, which note it, are in place.
  struct sigaction hangup {};
  sigaction(SIGHUP, nullptr, &hangup);
  if (the_terminal.hangup_ignored || hangup.sa_handler == SIG_IGN) {
    // The end of the input, wherever the game was; the screen is gone, so
    // nothing more is written to it.
    _exit(0);
  }
  raise_with_default_action(SIGHUP);
  _exit(1);  // not reached: SIGHUP ends the process
}
