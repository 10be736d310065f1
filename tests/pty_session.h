// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Runs the real game binary in a pseudo-terminal, as a player at a terminal
// would: typing keys, reading the screen, and looking at the terminal's mode.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>

struct terminal_game {
  pid_t pid = -1;
  int master = -1;          // the keyboard and the screen
  int slave = -1;           // kept open so the terminal's mode can be read after the game has ended
  std::string screen;       // everything shown so far, with the terminal's "\r\n" as "\n"
  std::string no_terminal;  // why no pseudo-terminal could be made (a chroot without /dev/pts), or empty
};

struct terminal_options {
  const char* term = "xterm";         // TERM for the game, or nullptr for none
  bool non_blocking = false;          // left in O_NONBLOCK mode, as some programs leave it
  const char* stty = nullptr;         // the terminal's own settings, as stty takes them ("werase undef")
  const char* errors = nullptr;       // a file for the game's standard error, instead of the terminal
  const char* output = nullptr;       // a file for its standard output, as tolvi | tee log has it
  const char* input = nullptr;        // a file for its standard input, as tolvi < script has it
  bool hangup_blocked = false;        // started with SIGHUP blocked, so that a hangup's EIO comes first
  bool hangup_ignored = false;        // started with SIGHUP ignored, as nohup starts a program
  bool hung_up_first = false;         // the window closed before the game began: no screen to read
  bool interrupts_ignored = false;    // SIGINT and SIGQUIT ignored, as trap '' or a shell's & starts it
  const char* locale = nullptr;       // LC_ALL for the game
  const char* locale_path = nullptr;  // LOCPATH for the game
};

// The game started on a new pseudo-terminal; when none can be made, no game,
// and no_terminal says why.
terminal_game start_in_terminal(const terminal_options& options = {});

// Reads the screen until text has appeared after position from; returns
// where it ends, or std::string::npos if it did not appear in time.
std::size_t wait_for_text(terminal_game& game, std::string_view text, std::size_t from = 0);

// True when nothing more is shown for ms milliseconds.
bool stays_quiet(terminal_game& game, int ms);

void type_keys(terminal_game& game, std::string_view keys);

termios terminal_mode(const terminal_game& game);

// Waits for the game to end; returns its wait status.
int wait_for_end(terminal_game& game);

// Waits up to ms for the game to end with nobody reading its screen, as a
// terminal whose output is stopped or full; returns its wait status, or -1
// if it is still running.
int wait_for_end_unread(terminal_game& game, int ms);

void close_terminal(terminal_game& game);

// The resident memory of a process, in kilobytes, or -1 if it cannot be
// read: from /proc on Linux; the BSDs and macOS have no /proc (FreeBSD's is
// not mounted by default), and their ps says it, as Linux's does.
long resident_kilobytes(pid_t pid);
long resident_kilobytes_from_ps(pid_t pid);
