// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The binary in a pseudo-terminal: what a player at a terminal sees, how a
// key wait behaves, and that the terminal is given back as it was found on
// every way out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/case_names.h"
#include "tests/pty_session.h"
#include "tests/screens.h"
#include "tests/terminal_fixture.h"
#include "tests/test_seed.h"

namespace {

TEST_F(in_terminal, main_menu_comes_cleared_on_a_screen_of_its_own) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  EXPECT_EQ(game.screen, enter + clear + menu);
  quit_from_menu(0);
}

TEST_F(in_terminal, a_terminal_left_non_blocking_still_waits_for_keys_and_answers) {
  restart({.non_blocking = true});
  const std::size_t prompt_end = open_information();
  ASSERT_NE(prompt_end, std::string::npos);
  EXPECT_TRUE(stays_quiet(game, settle_ms));
  type_keys(game, "x");
  quit_from_menu(prompt_end);
}

TEST_F(in_terminal, wait_takes_a_fresh_key_not_the_line_break_of_the_answer) {
  const std::size_t prompt_end = open_information();
  ASSERT_NE(prompt_end, std::string::npos);
  EXPECT_TRUE(stays_quiet(game, settle_ms));
  const termios waiting = terminal_mode(game);
  EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0U);

  type_keys(game, "x");
  ASSERT_NE(wait_for_text(game, clear + menu, prompt_end), std::string::npos);
  // The key that ended the wait is not echoed: a line break, then the clear.
  // The terminal stays in the game's mode: the menu's answer is typed into
  // the game's own line editor.
  EXPECT_EQ(game.screen.substr(prompt_end, 1), "\n");
  EXPECT_TRUE(is_game_mode(terminal_mode(game)));
  quit_from_menu(prompt_end);
}

TEST_F(in_terminal, answers_typed_ahead_stay_for_the_next_read) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "2\r3\r");
  const std::size_t prompt_end = wait_for_text(game, key_prompt);
  ASSERT_NE(prompt_end, std::string::npos);
  EXPECT_TRUE(stays_quiet(game, settle_ms));
  type_keys(game, "x");
  // The 3 typed ahead answers the menu that follows the key, and is shown
  // there: quit.
  ASSERT_NE(wait_for_text(game, clear + menu + "3\n" + key_prompt, prompt_end), std::string::npos);
  type_keys(game, "q");
  expect_clean_exit();
}

// What was typed ahead is shown at the answer it becomes, before the game
// acts on it.
struct leftover_case {
  const char* name;
  bool in_game;          // typed in a game's first round, not at the main menu
  std::string first;     // typed at the first prompt (and its wait, if any)
  std::string then;      // typed once the next prompt is on the screen
  std::string expected;  // what the screen then shows
};

void PrintTo(const leftover_case& c, std::ostream* out) { *out << c.name; }

class leftover : public in_terminal, public testing::WithParamInterface<leftover_case> {};

TEST_P(leftover, is_shown_where_it_is_taken) {
  const leftover_case& c = GetParam();
  std::size_t from = c.in_game ? start_game() : open_information();
  ASSERT_NE(from, std::string::npos);
  type_keys(game, c.first);
  if (!c.then.empty()) {
    from = wait_for_text(game, c.in_game ? round_menu_end : menu, from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_TRUE(stays_quiet(game, settle_ms));
    type_keys(game, c.then);
  }
  EXPECT_NE(wait_for_text(game, c.expected, from), std::string::npos) << game.screen.substr(from);
}

INSTANTIATE_TEST_SUITE_P(
    table, leftover,
    testing::Values(
        // Two keys at a wait: the first ends it, the second begins the answer.
        leftover_case{"second_key_of_a_wait", false, "xx", "2\r", "x2\nVirhe!\n!" + key_prompt},
        // A decimal comma: the litres take 1, the next menu gets the rest.
        leftover_case{"decimal_comma", true, "1\r1,5\r", "", round_menu_end + ",5\nVirhe!\n" + key_prompt},
        // A point after the choice: the litres prompt gets it, and 0 litres.
        leftover_case{"point_after_the_choice", true, "1.\r", "", "Montako litraa nakataan?\n.\n"}),
    name_of_row{});

TEST_F(in_terminal, an_arrow_key_is_one_key_press) {
  const std::size_t prompt_end = open_information();
  ASSERT_NE(prompt_end, std::string::npos);
  type_keys(game, "\x1b[A");
  ASSERT_NE(wait_for_text(game, clear + menu, prompt_end), std::string::npos);
  // Nothing of the arrow is left over to answer the menu.
  EXPECT_TRUE(stays_quiet(game, settle_ms));
  EXPECT_EQ(game.screen.find("Virhe", prompt_end), std::string::npos);
  quit_from_menu(prompt_end);
}

TEST_F(in_terminal, passing_a_round_brings_the_next_status_screen) {
  const std::size_t first_round = start_game();
  ASSERT_NE(first_round, std::string::npos);
  type_keys(game, "2\r");
  EXPECT_NE(wait_for_text(game,
                          "2\n" + clear +
                              "Kierros numero:1\n\nKestävyys:10/10\nOlet heittänyt kiukaalle 0 litraa vettä\n"
                              "Pisteet:-60\n\nMitä tehdään?\n",
                          first_round),
            std::string::npos);
}

TEST_F(in_terminal, end_of_input_at_the_menu_ends_cleanly) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "\x04");
  expect_clean_exit();
}

// A terminal that cannot clear, or none that is known, gets no escape bytes
// at all: each screen begins after a blank line.
class plain_terminal : public in_terminal, public testing::WithParamInterface<const char*> {};

TEST_P(plain_terminal, gets_no_escape_bytes) {
  restart({.term = GetParam()});
  const std::size_t prompt_end = open_information();
  ASSERT_NE(prompt_end, std::string::npos);
  type_keys(game, "x");
  ASSERT_NE(wait_for_text(game, "\n\n" + menu, prompt_end), std::string::npos);
  type_keys(game, "3\r");
  ASSERT_NE(wait_for_text(game, key_prompt, prompt_end), std::string::npos);
  type_keys(game, "q");
  const int status = wait_for_end(game);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(game.screen.find('\x1b'), std::string::npos);
  EXPECT_EQ(game.screen.substr(0, 1 + menu.size()), "\n" + menu);
}

INSTANTIATE_TEST_SUITE_P(terms, plain_terminal, testing::Values("dumb", nullptr, "no-such-terminal"),
                         [](const testing::TestParamInfo<const char*>& case_info) {
                           return std::string(case_info.param == nullptr  ? "unset"
                                              : case_info.param[0] == 'd' ? "dumb"
                                                                          : "unknown");
                         });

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

INSTANTIATE_TEST_SUITE_P(table, ending_signal, testing::ValuesIn(ending_signals()),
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

// One stream at the terminal and the other a file, as tolvi | tee log and
// tolvi < script at a terminal have it: the file gets the piped form, byte
// for byte, and the terminal what belongs to it alone.
std::string contents_of(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(in_terminal, with_output_to_a_file_the_waits_wait_and_nothing_typed_is_in_the_transcript) {
  const std::string log = new_errors_file();
  restart({.output = log.c_str()});
  // Waits until the transcript is the text; false if it never is.
  const auto transcript_becomes = [&](const std::string& text) {
    for (int tries = 0; tries < 200 && contents_of(log) != text; ++tries) {
      stays_quiet(game, 20);
    }
    return contents_of(log) == text;
  };
  // Each key wait waits: the transcript ends at its prompt, whose line end
  // comes once a key is pressed.
  std::string information_shown = screens::main_menu + screens::information;
  information_shown.pop_back();
  type_keys(game, "2\r");
  ASSERT_TRUE(transcript_becomes(information_shown));
  stays_quiet(game, settle_ms);
  EXPECT_EQ(contents_of(log), information_shown);
  type_keys(game, "x");
  std::string quit_shown = screens::main_menu + screens::information + screens::main_menu;
  ASSERT_TRUE(transcript_becomes(quit_shown));
  type_keys(game, "3\r");
  quit_shown += screens::quit;
  quit_shown.pop_back();
  ASSERT_TRUE(transcript_becomes(quit_shown));
  type_keys(game, "q");
  const int status = wait_for_end(game);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(said_in(log), screens::main_menu + screens::information + screens::main_menu + screens::quit);
  // The terminal shows its own echo of the answers, and no byte of the
  // game's: no alternate screen, no clear.
  EXPECT_EQ(game.screen.find('\x1b'), std::string::npos) << testing::PrintToString(game.screen);
  EXPECT_EQ(game.screen.find("Tolvi!"), std::string::npos);
}

TEST_F(in_terminal, with_input_from_a_file_the_screen_is_cleared_but_not_taken_over) {
  const std::string script = new_errors_file();
  { std::ofstream(script) << "2\n3\n"; }
  restart({.input = script.c_str()});
  const int status = wait_for_end(game);
  (void)said_in(script);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The piped transcript, with the terminal's clear for each form feed, and
  // no alternate screen to leave the shell's screen for.
  std::string expected = screens::main_menu + screens::information + screens::main_menu + screens::quit;
  for (std::size_t at = expected.find('\f'); at != std::string::npos; at = expected.find('\f', at)) {
    expected.replace(at, 1, clear);
    at += clear.size();
  }
  EXPECT_EQ(game.screen, expected);
  EXPECT_EQ(game.screen.find(enter), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(states, ignored_hangup,
                         testing::Values(hangup_case{"at_the_main_menu", "", "3.Lopettaa\n"},
                                         hangup_case{"at_a_key_wait", "2\r", "Jatka painamalla"},
                                         hangup_case{"with_an_answer_half_typed", "12", "12"},
                                         hangup_case{"with_output_stopped", "\x13", "3.Lopettaa\n"}),
                         name_of_row{});

}  // namespace
