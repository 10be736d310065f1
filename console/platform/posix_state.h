// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// What the POSIX back-end's two halves share: the synchronous half
// (posix_terminal.cpp) that the game calls, and the asynchronous half
// (posix_signals.cpp) that runs in signal handlers. Internal to them.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform/posix_sequences.h"

// What happens to the screen at a place in the stream of bytes written.
enum class screen_mark_kind : std::uint8_t { answer_begins, answer_ends, cleared };

struct screen_mark {
  std::uint64_t at;  // in the stream of bytes written
  // At an answer's end: where in answers_shown the answer as it is finally
  // shown is, and how long.
  std::uint32_t shown_from;
  std::uint32_t shown_length;
  screen_mark_kind kind;
};

struct posix_terminal {
  // Set once at the start, before any handler is installed; only read after.
  terminal_sequences sequences;  // no clear: a teletype
  termios normal_mode{};
  termios game_mode{};                  // no line editing, no echo; the keys' signals kept
  bool have_modes = false;              // the input is a terminal whose mode could be read
  bool keys_raw = false;                // in game mode for the whole run, for the line editor
  bool wants_alternate_screen = false;  // the game draws on a screen of its own
  bool hangup_ignored = false;          // started to ignore SIGHUP (nohup)
  sigset_t handled_signals{};
  // A pipe the wait for a key watches beside the terminal: a handler that
  // sets a flag below writes a byte to it, so a signal that comes just
  // before the wait ends it at once. -1 where none could be made: a
  // signal then ends the wait only while it waits.
  int wake_read = -1;
  int wake_write = -1;

  // Read by the handlers; changed only with the handled signals blocked.
  volatile sig_atomic_t on_alternate_screen = 0;
  volatile sig_atomic_t in_game_mode = 0;
  volatile sig_atomic_t continued = 0;  // set when the process was stopped and has gone on
  volatile sig_atomic_t resized = 0;    // set when the window changed its size
  // Set when a stopping signal gave the terminal back: the mode it has at
  // fg is the player's normal one (a SIGCONT alone finds the game's own).
  volatile sig_atomic_t gave_mode_back = 0;

  // What is on the game's screen (posix_screen.cpp), never touched by a
  // handler: the bytes written since the last clear, the editor's among
  // them, with the marks of where each answer begins and ends in them; the
  // screen drawn again is those bytes with each answer as it was finally
  // shown in place of the editor's. Past them, the marks not yet reached.
  std::string screen_log;
  std::uint64_t log_starts_at = 0;        // in the stream of bytes written
  bool log_starts_inside_answer = false;  // its top was forgotten inside one
  std::uint64_t bytes_written = 0;
  // The marks in the stream's order, and the texts of their answer ends:
  // the screen's from first_mark on, the rest forgotten and let go in a
  // piece from time to time, so that a clear moves nothing.
  std::vector<screen_mark> screen_marks;
  std::string answers_shown;
  std::size_t first_mark = 0;
  // The first clear not reached, and its place: every write asks for it.
  std::size_t next_clear = SIZE_MAX;
  std::uint64_t next_clear_at = UINT64_MAX;
  // Drawn again while an answer's bytes were on their way: they are dropped
  // until the editor shows the answer again, or, at its end, the answer as
  // done is shown in their place. Only then are the marks taken one by one.
  bool answer_dropped = false;
  std::size_t marks_walked = 0;  // the marks taken so far, while dropping
  bool inside_answer = false;    // at the last mark taken, while dropping
  bool redrawn = false;          // the screen was drawn again; the console has not been told
  std::size_t columns = 0;       // the window's width, 0 when not known
};

extern posix_terminal the_terminal;

// posix_signals.cpp: the handlers, and what the game does about them.

// Installs the handlers of every signal that ends or stops the process.
void install_signal_handlers();

// Whether the game's process group has the terminal (or there is none).
bool in_the_foreground();

// Reads the terminal's mode as the player has it now, for the game to give
// back, and makes the game's mode from it; false where it cannot be read.
bool take_the_terminals_mode();

// The one switch of the terminal's mode: the game's (no line editing, no
// echo) or the one saved when the game reached the foreground. Only from
// the foreground; false when it did not switch. Callers hold the handled
// signals off (a handler has them held already) and note in in_game_mode
// what the game wants.
enum class terminal_mode { normal, game };
bool switch_terminal_mode(terminal_mode mode);

// Lets the signal take its default action now: ends the process, or stops
// it and returns once it is continued, the handler in place again.
void raise_with_default_action(int signal_number);

// From the background, stops the process group by stop_signal (SIGTTOU
// before a write or a change of mode, SIGTTIN before a read) until the
// shell brings it to the foreground; at once in the foreground.
void wait_for_the_foreground(int stop_signal);

// The milliseconds gone since start (CLOCK_MONOTONIC), in 64 bits: time_t
// may be wider than long (a 32-bit target built with a 64-bit time_t).
std::int64_t milliseconds_since(const timespec& start);

// Runs a change of the terminal's state with the handled signals held off,
// so that no handler sees it half done.
template <typename change>
void without_signals(change make_change) {
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &the_terminal.handled_signals, &previous);
  make_change();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// The player's normal mode and shell screen, when the game is in the
// foreground. Safe in a signal handler; its writes wait a moment at most.
void give_terminal_back();

// Writes all of it to the output, waiting while it would block, and drops
// the rest on an error: for redrawing, with no allocating and no errors to
// report (the streams report their own).
void write_all_or_drop(std::string_view bytes);

// After Ctrl-Z and fg: the alternate screen, the game mode, and the screen
// as it was; after a change of the window's size, the screen drawn anew.
// Called before every attempt; continued in the background, it first
// waits for the foreground, stopping by stop_signal. True when it drew.
bool redraw_if_needed(int stop_signal);

// Clears and draws the remembered screen (or, on a teletype, draws it
// again after a blank line) and notes that it did.
void draw_screen_again();

// The window's width from the terminal, 0 when it will not say.
std::size_t window_columns();

// posix_screen.cpp: the memory of the screen.

// A redraw came (drawn) before a write: the bytes of an answer being edited
// that are on their way are then dropped, as the editor shows it again.
void drop_answer_if_drawn_again(bool drawn);

// How many of size bytes to hand to the terminal now; drop says they are an
// answer's, dropped: counted as written, not written.
std::size_t bytes_to_write_now(std::size_t size, bool& drop);

// Bytes that went out, or were dropped as an answer's: kept as the screen's
// since its last clear. (A teletype's clear byte is forgotten at once, at
// the clear's mark just after it.)
void note_written(std::string_view bytes);

// The terminal is gone: the game ends as SIGHUP ends it; started to ignore
// that signal (nohup), as at the end of its input, with status 0.
[[noreturn]] void end_by_hangup();
