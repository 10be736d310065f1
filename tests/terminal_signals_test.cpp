// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The binary in a pseudo-terminal, meeting signals: every ending signal
// gives the terminal back, Ctrl-Z and fg draw the screen again, a signal's
// EINTR loses no key, a hangup is the end of the input, and signals ignored
// at start stay ignored.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "tests/case_names.h"
#include "tests/pty_session.h"
#include "tests/terminal_fixture.h"
#include "tests/test_seed.h"

namespace {

// Every signal whose default action ends the process, at a key wait and
// during a line read: the terminal is given back, and the game ends by that
// same signal.
struct ending_signal_case {
  int signal_number;
  bool at_a_wait;
};

class ending_signal : public in_terminal, public testing::WithParamInterface<ending_signal_case> {};

TEST_P(ending_signal, gives_the_terminal_back_and_ends_the_game_by_it) {
  if (GetParam().at_a_wait) {
    ASSERT_NE(open_information(), std::string::npos);
    ASSERT_FALSE(is_normal_mode(terminal_mode(game)));
  } else {
    ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  }
  if (GetParam().signal_number == SIGINT) {
    type_keys(game, "\x03");  // as the player sends it
  } else {
    kill(game.pid, GetParam().signal_number);
  }
  expect_ended_by(GetParam().signal_number);
}

std::vector<ending_signal_case> ending_signals() {
  std::vector<ending_signal_case> cases;
  // The faults a program can meet itself (SIGSEGV and the rest) as well as
  // those sent to it.
  for (const int signal_number :
       {SIGINT,  SIGHUP,  SIGTERM, SIGQUIT,  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
        SIGXFSZ, SIGPIPE, SIGABRT, SIGRTMIN, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGTRAP, SIGSYS}) {
    cases.push_back({signal_number, true});
    cases.push_back({signal_number, false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(, ending_signal, testing::ValuesIn(ending_signals()),
                         [](const testing::TestParamInfo<ending_signal_case>& case_info) {
                           std::string name = sigabbrev_np(case_info.param.signal_number) != nullptr
                                                  ? sigabbrev_np(case_info.param.signal_number)
                                                  : "RT";
                           return name + (case_info.param.at_a_wait ? "_at_a_wait" : "_during_a_read");
                         });

// Ctrl-Z: the shell's screen and mode until the game goes on, then its own
// screen drawn again as it was, and the wait goes on. (This terminal's game
// leads its own session, so the kernel does not really stop it; the game's
// side of it is the same.)
TEST_F(in_terminal, suspended_and_continued_the_screen_is_drawn_again) {
  const std::size_t prompt_end = open_information();
  ASSERT_NE(prompt_end, std::string::npos);
  kill(game.pid, SIGTSTP);
  const std::string information_screen = game.screen.substr(game.screen.rfind(clear) + clear.size());
  const std::size_t redrawn = wait_for_text(game, leave + enter + clear + information_screen, prompt_end);
  ASSERT_NE(redrawn, std::string::npos);
  EXPECT_TRUE(stays_quiet(game, settle_ms));
  EXPECT_FALSE(is_normal_mode(terminal_mode(game)));
  type_keys(game, "x");
  quit_from_menu(redrawn);
}

// Waits ended by a key with Ctrl-Z and fg a few microseconds behind it:
// the terminal must be sane at the menu after every one.
TEST_F(in_terminal, suspending_as_a_wait_ends_never_leaves_the_terminal_raw) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(test_seed(20261220)));
  std::size_t from = wait_for_text(game, menu);
  for (int i = 0; i < 150; ++i) {
    type_keys(game, "2\r");
    from = wait_for_text(game, information_end, from);
    ASSERT_NE(from, std::string::npos) << "round " << i;
    type_keys(game, "x");
    usleep(static_cast<useconds_t>(random() % 120));
    kill(game.pid, SIGTSTP);
    kill(game.pid, SIGCONT);
    from = wait_for_text(game, menu, from);
    ASSERT_NE(from, std::string::npos) << "round " << i;
    // A screen drawn again after the continue may still be coming.
    for (int settled = 0; settled < 50 && !stays_quiet(game, 20); ++settled) {
    }
    ASSERT_TRUE(is_game_mode(terminal_mode(game))) << "round " << i;
  }
  // The menu is on the screen (perhaps drawn again before from).
  quit_at_menu(from);
}

// Signals the game handles without SA_RESTART (a window's resize, a
// continue) interrupt the terminal's own read with EINTR, in a line read
// and in a key wait: no key is lost, and a wait is not ended by them.
TEST_F(in_terminal, signals_interrupting_the_terminals_read_lose_no_key) {
  std::size_t from = wait_for_text(game, menu);
  ASSERT_NE(from, std::string::npos);
  const auto interrupt = [&] {
    for (int i = 0; i < 50; ++i) {
      kill(game.pid, i % 2 == 0 ? SIGWINCH : SIGCONT);
      usleep(1000);
    }
    for (int settled = 0; settled < 50 && !stays_quiet(game, 50); ++settled) {
    }
  };
  type_keys(game, "2");
  interrupt();
  type_keys(game, "\r");
  from = wait_for_text(game, information_end, from);
  ASSERT_NE(from, std::string::npos);
  interrupt();
  EXPECT_LT(game.screen.rfind(menu), game.screen.rfind(information_end)) << "a signal ended the key wait";
  // The screens drawn again are behind: the menu comes after the key.
  from = game.screen.size();
  type_keys(game, "x");
  quit_from_menu(from);
}

// Output stopped with the terminal's stop key (Ctrl-S), then a terminating
// signal: the game restarts the output itself, so the alternate screen's
// end reaches the terminal and the shell is on its own screen after Ctrl-Q.
TEST_F(in_terminal, a_signal_with_output_stopped_still_leaves_the_alternate_screen) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "\x13");
  ASSERT_TRUE(stays_quiet(game, 100));
  kill(game.pid, SIGTERM);
  const int status = wait_for_end(game);
  type_keys(game, "\x11");
  while (!stays_quiet(game, 100)) {
  }
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(is_normal_mode(terminal_mode(game)));
  EXPECT_TRUE(ends_with(game.screen, leave));
}

TEST_F(in_terminal, a_terminating_signal_ends_the_game_with_output_stopped) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  tcflow(game.slave, TCOOFF);
  kill(game.pid, SIGTERM);
  const int status = wait_for_end_unread(game, 1000);
  tcflow(game.slave, TCOON);
  ASSERT_NE(status, -1) << "the game still runs a second after the signal";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

// A terminal that takes no more output (a paused pane, a stuck connection)
// and a terminating signal: the game gives the terminal back as far as it
// can in a moment, and ends by the signal rather than waiting for ever.
TEST_F(in_terminal, a_signal_with_the_output_full_still_ends_the_game) {
  ASSERT_NE(start_game(), std::string::npos);
  // Passes, each a status screen with no key wait, unread: far more than
  // the terminal holds, in fewer keys than its input holds.
  std::string keys;
  for (int i = 0; i < 1500; ++i) {
    keys += "2\r";
  }
  type_keys(game, keys);
  usleep(500000);
  kill(game.pid, SIGTERM);
  const int status = wait_for_end_unread(game, 3000);
  ASSERT_NE(status, -1) << "the game still runs three seconds after the signal";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(is_normal_mode(terminal_mode(game)));
}

// The same terminal full only for a moment, read again 30 ms after the
// signal: the alternate screen's end still reaches it, the game having
// tried again while it was full.
TEST_F(in_terminal, a_signal_with_the_output_full_for_a_moment_still_leaves_the_alternate_screen) {
  ASSERT_NE(start_game(), std::string::npos);
  type_keys(game, repeated("2\r", 1500));
  usleep(500000);
  kill(game.pid, SIGTERM);
  usleep(30000);
  const int status = wait_for_end(game);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(ends_with(game.screen, leave));
}

// Started under nohup, the game outlives its window: wherever it was, the
// terminal's going is the end of its input, status 0 and not a word more.
struct hangup_case {
  const char* name;
  const char* keys;   // typed at the main menu before the window closes
  const char* shown;  // what is on the screen by then
};

void PrintTo(const hangup_case& row, std::ostream* out) { *out << row.name; }

class ignored_hangup : public in_terminal, public testing::WithParamInterface<hangup_case> {};

TEST_P(ignored_hangup, ends_the_game_as_the_end_of_its_input) {
  const std::string errors = new_errors_file();
  restart({.errors = errors.c_str(), .hangup_ignored = true});
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, GetParam().keys);
  ASSERT_NE(wait_for_text(game, GetParam().shown), std::string::npos);
  ASSERT_TRUE(stays_quiet(game, 100));
  const int status = close_the_window();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(said_in(errors), "");
}

// Under nohup, a terminal hung up before the game starts (a game started
// in the background and let go only once its window closed): the end of
// the input, status 0 and not a word said, as above.
TEST_F(in_terminal, under_nohup_a_terminal_gone_before_the_start_ends_the_game_quietly) {
  const std::string errors = new_errors_file();
  restart({.errors = errors.c_str(), .hangup_ignored = true, .hung_up_first = true});
  int status = 0;
  ASSERT_EQ(waitpid(game.pid, &status, 0), game.pid);
  game.pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(said_in(errors), "");
}

// Started with Ctrl-C and Ctrl-\ ignored (trap '' INT QUIT, or a
// background job of a shell without job control): they stay ignored, and
// the game plays on to its own quit.
TEST_F(in_terminal, interrupts_ignored_at_start_stay_ignored) {
  restart({.interrupts_ignored = true});
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "\x03\x1c");
  kill(game.pid, SIGINT);
  kill(game.pid, SIGQUIT);
  ASSERT_TRUE(stays_quiet(game, 200));
  const std::size_t before = game.screen.size();
  type_keys(game, "3\r");
  ASSERT_NE(wait_for_text(game, key_prompt, before), std::string::npos);
  type_keys(game, "q");
  const int status = wait_for_end(game);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(game.screen.find("Virhe!"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(states, ignored_hangup,
                         testing::Values(hangup_case{"at_the_main_menu", "", "3.Lopettaa\n"},
                                         hangup_case{"at_a_key_wait", "2\r", "Jatka painamalla"},
                                         hangup_case{"with_an_answer_half_typed", "12", "12"},
                                         hangup_case{"with_output_stopped", "\x13", "3.Lopettaa\n"}),
                         name_of_row{});

}  // namespace
