// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The binary in a pseudo-terminal: what a player at a terminal sees, how a
// key wait behaves, terminals that cannot clear, and one stream at the
// terminal with the other a file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/case_names.h"
#include "tests/pty_session.h"
#include "tests/screens.h"
#include "tests/terminal_fixture.h"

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
    , leftover,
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
  // The key wait had the terminal in the game's mode: the end of the wait
  // gives it its own back, echo and line editing, for the answers.
  EXPECT_TRUE(is_game_mode(terminal_mode(game)));
  type_keys(game, "x");
  std::string quit_shown = screens::main_menu + screens::information + screens::main_menu;
  ASSERT_TRUE(transcript_becomes(quit_shown));
  EXPECT_TRUE(is_normal_mode(terminal_mode(game)));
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

}  // namespace
