// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The game in a pseudo-terminal, as the terminal tests drive it: the
// screens they wait for, and the steps a player takes through the menus.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/pty_session.h"

// xterm's own sequences (the game runs with TERM=xterm), as the build
// knows them: from the terminfo database where it links terminfo, which
// tput reads too; else from the game's table of xterm-like terminals.
inline std::string xterm_sequence([[maybe_unused]] const char* capability,
                                  [[maybe_unused]] const char* without_terminfo) {
#if TOLVI_HAS_TERMINFO
  // -x: the clear alone, without tput's erasing of the scrollback.
  const std::string command = std::string("tput -x -T xterm ") + capability;
  // NOLINTNEXTLINE(cert-env33-c): a fixed command line, nothing from outside in it
  FILE* tput = popen(command.c_str(), "r");
  std::string sequence;
  if (tput != nullptr) {
    std::array<char, 64> buffer{};
    for (std::size_t got = 0; (got = std::fread(buffer.data(), 1, buffer.size(), tput)) > 0;) {
      sequence.append(buffer.data(), got);
    }
    pclose(tput);
  }
  return sequence;
#else
  return without_terminfo;
#endif
}
inline const std::string enter = xterm_sequence("smcup", "\x1b[?1049h");
inline const std::string leave = xterm_sequence("rmcup", "\x1b[?1049l");
inline const std::string clear = xterm_sequence("clear", "\x1b[H\x1b[2J");
inline const std::string menu =
    "                Tolvi!\n\n\n\n"
    "Mitä hauat?\n"
    " 1.Pelata\n"
    "  2.Inffoa\n"
    "   3.Lopettaa\n";
inline const std::string key_prompt = "Jatka painamalla mitä tahansa näppäintä . . . ";
inline const std::string information_end = "Lisää inffoa löydät readmesta\n\n" + key_prompt;
inline const std::string round_menu_end = "4.Lopetetaan.\n";
// The editor's echo: a character erased, and the quitting key prompt after
// an answer's line break.
inline const std::string erased = "\b \b";
inline const std::string quit_prompt = "\n" + key_prompt;

inline std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) {
    all += text;
  }
  return all;
}

// Long enough for a wait that wrongly ended to have drawn its next screen.
constexpr int settle_ms = 300;

inline bool is_normal_mode(const termios& mode) {
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0 && (mode.c_lflag & IEXTEN) != 0;
}

// The game's own: keys one by one, unechoed, and the keys' signals kept;
// no key left for the driver's extensions (lnext, discard) to take.
inline bool is_game_mode(const termios& mode) {
  return (mode.c_lflag & (ICANON | ECHO | IEXTEN)) == 0 && (mode.c_lflag & ISIG) != 0 &&
         mode.c_cc[VLNEXT] == _POSIX_VDISABLE && mode.c_cc[VDISCARD] == _POSIX_VDISABLE;
}

inline bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A new empty file for the game's standard error, and what it said there.
inline std::string new_errors_file() {
  std::string path = "/tmp/tolvi-errors-XXXXXX";
  const int file = mkstemp(path.data());
  if (file >= 0) {
    close(file);
  }
  return path;
}

inline std::string said_in(const std::string& path) {
  std::ifstream said(path);
  std::stringstream text;
  text << said.rdbuf();
  (void)std::remove(path.c_str());
  return text.str();
}

// The fixture is a plain record of one game: its helpers and the game are
// all public.
struct in_terminal : testing::Test {
  // A build chroot may have no /dev/pts: the test says so and is skipped.
  void SetUp() override {
    if (!game.no_terminal.empty()) {
      GTEST_SKIP() << "no pseudo-terminal can be made here (" << game.no_terminal << ")";
    }
  }
  void TearDown() override { close_terminal(game); }

  void restart(const terminal_options& options) {
    close_terminal(game);
    game = start_in_terminal(options);
  }

  // Opens the information screen from the main menu; returns where its key
  // prompt ends on the screen, or npos if it never came.
  std::size_t open_information(std::size_t from = 0) {
    if (wait_for_text(game, menu, from) == std::string::npos) {
      return std::string::npos;
    }
    type_keys(game, "2\r");
    return wait_for_text(game, information_end, from);
  }

  // Starts a game and passes its intro; returns where the first round's
  // menu ends.
  std::size_t start_game() {
    if (wait_for_text(game, menu) == std::string::npos) {
      return std::string::npos;
    }
    type_keys(game, "1\r");
    if (wait_for_text(game, "Istut nyt saunan lauteilla.\n\n" + key_prompt) == std::string::npos) {
      return std::string::npos;
    }
    type_keys(game, " ");
    return wait_for_text(game, round_menu_end);
  }

  void expect_clean_exit() {
    const int status = wait_for_end(game);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(is_normal_mode(terminal_mode(game)));
    EXPECT_TRUE(ends_with(game.screen, leave));
  }

  // The signal must end the game by that signal, with the terminal back in
  // its normal mode and on the shell's screen.
  void expect_ended_by(int signal_number) {
    const int status = wait_for_end(game);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_TRUE(is_normal_mode(terminal_mode(game)));
    // The shell gets its terminal back blocking, as it gave it.
    EXPECT_EQ(fcntl(game.slave, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_TRUE(ends_with(game.screen, leave));
  }

  // The window closes: both ends of the terminal go. Returns the game's
  // wait status once it has ended.
  int close_the_window() {
    close(game.master);
    close(game.slave);
    game.master = -1;
    game.slave = -1;
    int status = 0;
    if (waitpid(game.pid, &status, 0) != game.pid) {
      status = -1;
    }
    game.pid = -1;
    return status;
  }

  // Quits from the main menu, which must be on the screen after from.
  void quit_from_menu(std::size_t from) {
    ASSERT_NE(wait_for_text(game, menu, from), std::string::npos);
    quit_at_menu(from);
  }

  // Quits from the main menu, known to be on the screen already.
  void quit_at_menu(std::size_t from) {
    type_keys(game, "3\r");
    ASSERT_NE(wait_for_text(game, key_prompt, from), std::string::npos);
    type_keys(game, "q");
    expect_clean_exit();
  }

  terminal_game game = start_in_terminal();
};
