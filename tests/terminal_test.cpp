// The binary in a pseudo-terminal: what a player at a terminal sees, how a
// key wait behaves, and that the terminal gets its normal mode back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "tests/pty_session.h"

namespace {

const std::string clear = "\x1b[H\x1b[2J\x1b[3J";
const std::string menu =
    "                Tolvi!\n\n\n\n"
    "Mitä hauat?\n"
    " 1.Pelata\n"
    "  2.Inffoa\n"
    "   3.Lopettaa\n";
const std::string key_prompt = "Jatka painamalla mitä tahansa näppäintä . . . ";

// Long enough for a wait that wrongly ended to have drawn its next screen.
constexpr int settle_ms = 300;

bool is_normal_mode(const termios& mode) { return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0; }

class in_terminal : public testing::Test {
 protected:
  void TearDown() override { close_terminal(game); }

  // Opens the information screen from the main menu; returns where its key
  // prompt ends on the screen, or npos if it never came.
  std::size_t open_information() {
    if (wait_for_text(game, menu) == std::string::npos) {
      return std::string::npos;
    }
    type_keys(game, "2\r");
    return wait_for_text(game, key_prompt);
  }

  void expect_clean_exit() {
    const int status = wait_for_end(game);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(is_normal_mode(terminal_mode(game)));
  }

  // A key wait is on the screen: the signal must end the game by that
  // signal, with the terminal back in its normal mode.
  void expect_ended_by(int signal_number) {
    const int status = wait_for_end(game);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_TRUE(is_normal_mode(terminal_mode(game)));
  }

  // Quits from the main menu, which must be on the screen after from.
  void quit_from_menu(std::size_t from) {
    ASSERT_NE(wait_for_text(game, menu, from), std::string::npos);
    type_keys(game, "3\r");
    ASSERT_NE(wait_for_text(game, key_prompt, from), std::string::npos);
    type_keys(game, "q");
    expect_clean_exit();
  }

  terminal_game game = start_in_terminal();
};

TEST_F(in_terminal, main_menu_comes_on_a_cleared_screen) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  EXPECT_EQ(game.screen, clear + menu);
  quit_from_menu(0);
}

TEST_F(in_terminal, a_terminal_left_non_blocking_still_waits_for_keys_and_answers) {
  close_terminal(game);
  game = start_in_terminal(true);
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
  EXPECT_EQ(game.screen.substr(prompt_end, 1), "\n");
  EXPECT_TRUE(is_normal_mode(terminal_mode(game)));
  quit_from_menu(prompt_end);
}

TEST_F(in_terminal, answers_typed_ahead_stay_for_the_next_read) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "2\r3\r");
  const std::size_t prompt_end = wait_for_text(game, key_prompt);
  ASSERT_NE(prompt_end, std::string::npos);
  EXPECT_TRUE(stays_quiet(game, settle_ms));
  type_keys(game, "x");
  // The 3 typed ahead answers the menu that follows the key: quit.
  ASSERT_NE(wait_for_text(game, clear + menu + key_prompt, prompt_end), std::string::npos);
  type_keys(game, "q");
  expect_clean_exit();
}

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
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "1\r");
  ASSERT_NE(wait_for_text(game, "Istut nyt saunan lauteilla.\n\n" + key_prompt), std::string::npos);
  type_keys(game, " ");
  const std::size_t first_round = wait_for_text(game, "4.Lopetetaan.\n");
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

TEST_F(in_terminal, ctrl_c_during_a_wait_restores_the_terminal) {
  ASSERT_NE(open_information(), std::string::npos);
  ASSERT_FALSE(is_normal_mode(terminal_mode(game)));
  type_keys(game, "\x03");
  expect_ended_by(SIGINT);
}

class signal_in_wait : public in_terminal, public testing::WithParamInterface<int> {};

TEST_P(signal_in_wait, restores_the_terminal_and_ends_by_the_signal) {
  ASSERT_NE(open_information(), std::string::npos);
  ASSERT_FALSE(is_normal_mode(terminal_mode(game)));
  kill(game.pid, GetParam());
  expect_ended_by(GetParam());
}

INSTANTIATE_TEST_SUITE_P(signals, signal_in_wait, testing::Values(SIGHUP, SIGTERM, SIGQUIT),
                         [](const testing::TestParamInfo<int>& info) { return std::string(strsignal(info.param)); });

}  // namespace
