// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Answers at a terminal around everything else the game does: keys typed
// ahead of a wait, a flood of them, the screen drawn again with an answer
// half typed, earlier answers brought back, the window closed, and other
// character sets and terminals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/exec_arguments.h"
#include "tests/pty_session.h"
#include "tests/sanitizers.h"
#include "tests/terminal_fixture.h"
#include "tests/test_seed.h"

namespace {

// Runs a program to its end, its output dropped.
void run_quietly(std::vector<std::string> command) {
  const std::vector<char*> argv = exec_arguments(command);
  const pid_t pid = fork();
  if (pid == 0) {
    const int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  waitpid(pid, nullptr, 0);
}

// Escape alone, with nothing behind it for a moment, is a key of its own
// and does nothing; the answer typed after it is taken as it is.
TEST_F(in_terminal, a_lone_escape_is_a_key_that_rings_the_bell) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  // Once the rest of an escape sequence is not coming (half a second).
  type_keys(game, "\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  type_keys(game, "3\r");
  EXPECT_NE(wait_for_text(game, menu + "\a3" + quit_prompt), std::string::npos) << testing::PrintToString(game.screen);
  type_keys(game, "q");
  expect_clean_exit();
}

TEST_F(in_terminal, a_line_holds_what_a_terminal_line_holds) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  // 4095 digits fill the line; one more is refused with the bell. Too long
  // for a choice, the answer is an error.
  type_keys(game, std::string(4095, '1') + "1\r");
  const std::size_t error = wait_for_text(game, menu + std::string(4095, '1') + "\a\nVirhe!\n!" + key_prompt);
  ASSERT_NE(error, std::string::npos);
  type_keys(game, "x");
  quit_from_menu(error);
}

// A terminal whose window says it has no width (a serial line, stty cols
// 0) is as wide as its terminfo entry says, 80 for xterm, as bash takes
// it: an answer wraps there, and erasing back over the edge moves up a
// row, where a width of nothing would only ever back up along one line.
TEST_F(in_terminal, a_window_of_no_width_is_as_wide_as_terminfo_says) {
  if (TOLVI_HAS_TERMINFO == 0) {
    GTEST_SKIP() << "built without terminfo";
  }
  terminal_options options;
  options.stty = "cols 0 rows 0";
  restart(options);
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, std::string(85, '7') + std::string(8, '\x7f') + "X");
  const std::string typed = menu + std::string(85, '7');
  const std::size_t after_typing = wait_for_text(game, typed);
  ASSERT_NE(after_typing, std::string::npos);
  ASSERT_NE(wait_for_text(game, "X", after_typing), std::string::npos);
  const std::string erasing = game.screen.substr(after_typing);
  const std::size_t up = erasing.find("\x1b[A");
  EXPECT_NE(up, std::string::npos) << testing::PrintToString(erasing);
  EXPECT_NE(erasing.find('X', up), std::string::npos) << testing::PrintToString(erasing);
  type_keys(game, "\r");
  ASSERT_NE(wait_for_text(game, "Virhe!", after_typing), std::string::npos);
}

// The keys after the one that ends a wait begin the next answer: shown
// there, and mended there.
TEST_F(in_terminal, keys_after_a_wait_can_be_erased) {
  const std::size_t prompt_end = open_information();
  ASSERT_NE(prompt_end, std::string::npos);
  type_keys(game, "xx");
  ASSERT_NE(wait_for_text(game, clear + menu + "x", prompt_end), std::string::npos);
  ASSERT_TRUE(stays_quiet(game, settle_ms));
  type_keys(game,
            "\x7f"
            "3\r");
  ASSERT_NE(wait_for_text(game, clear + menu + "x" + erased + "3" + quit_prompt, prompt_end), std::string::npos);
  type_keys(game, "q");
  expect_clean_exit();
}

TEST_F(in_terminal, a_line_typed_ahead_is_shown_at_its_own_prompt) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "1\r");
  ASSERT_NE(wait_for_text(game, "Istut nyt saunan lauteilla.\n\n" + key_prompt), std::string::npos);
  ASSERT_TRUE(stays_quiet(game, settle_ms));
  // One burst: the key that ends the intro, a choice, and the litres.
  type_keys(game, " 1\r0.5\r");
  EXPECT_NE(wait_for_text(game, round_menu_end + "1\n" + clear + "Montako litraa nakataan?\n0.5\n"), std::string::npos);
}

TEST_F(in_terminal, an_escape_sequence_ends_a_wait_and_keeps_what_came_with_it) {
  const std::size_t prompt_end = open_information();
  ASSERT_NE(prompt_end, std::string::npos);
  type_keys(game, "\x1b[A2\r");
  EXPECT_NE(wait_for_text(game, clear + menu + "2\n" + clear + "Tolvi! sai alkunsa", prompt_end), std::string::npos);
}

// A key close behind the one that ends a wait is on the screen before the
// game acts on it, however close.
TEST_F(in_terminal, keys_right_after_a_wait_are_shown_before_they_are_used) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(test_seed(1222)));
  const std::string answered = clear + menu + "2\n" + clear + "Tolvi! sai alkunsa";
  std::size_t from = open_information();
  ASSERT_NE(from, std::string::npos);
  for (int i = 0; i < 100; ++i) {
    type_keys(game, "x");
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
    type_keys(game, "2\r");
    from = wait_for_text(game, answered, from);
    ASSERT_NE(from, std::string::npos) << "round " << i;
    from = wait_for_text(game, information_end, from);
    ASSERT_NE(from, std::string::npos) << "round " << i;
  }
  type_keys(game, "x");
  quit_from_menu(from);
}

// fg and a change of the window's size draw the screen again as it was,
// the half-typed answer included.
TEST_F(in_terminal, the_screen_is_drawn_again_with_the_answer_being_typed) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "12");
  const std::size_t typed = wait_for_text(game, menu + "12");
  ASSERT_NE(typed, std::string::npos);
  kill(game.pid, SIGTSTP);
  std::size_t from = wait_for_text(game, leave + enter + clear + menu + "12", typed);
  ASSERT_NE(from, std::string::npos);
  const winsize smaller{20, 60, 0, 0};
  ioctl(game.master, TIOCSWINSZ, &smaller);
  from = wait_for_text(game, clear + menu + "12", from);
  ASSERT_NE(from, std::string::npos);
  EXPECT_TRUE(is_game_mode(terminal_mode(game)));
  type_keys(game,
            "\x15"
            "3\r");
  ASSERT_NE(wait_for_text(game, erased + erased + "3" + quit_prompt, from), std::string::npos);
  type_keys(game, "q");
  expect_clean_exit();
}

// Only the screen since the last clear, the information screen before it
// not printed again.
TEST_F(in_terminal, a_teletype_prints_its_screen_again_after_fg) {
  restart({.term = "dumb"});
  const std::size_t information = open_information();
  ASSERT_NE(information, std::string::npos);
  type_keys(game, "x");
  ASSERT_NE(wait_for_text(game, menu, information), std::string::npos);
  type_keys(game, "12");
  const std::size_t typed = wait_for_text(game, menu + "12", information);
  ASSERT_NE(typed, std::string::npos);
  kill(game.pid, SIGTSTP);
  ASSERT_NE(wait_for_text(game, "\n" + menu + "12", typed), std::string::npos)
      << testing::PrintToString(game.screen.substr(typed));
  EXPECT_TRUE(stays_quiet(game, settle_ms));
  EXPECT_EQ(game.screen.substr(typed), "\n" + menu + "12");
  EXPECT_EQ(game.screen.find('\x1b'), std::string::npos);
}

// Keys arriving faster than the game answers them, passing its key waits:
// it plays on, round by round, holding no more than a line typed ahead, so
// its memory stays where it started, and echoes each answer once. A pass,
// a swim (and its key wait) and an answer the menu has not got.
// Where the flood below reads the game's memory: on Linux from /proc, and
// on a system without it from ps, which is tried here too.
TEST(resident_memory, reads_the_same_from_ps_as_from_proc) {
  const long from_ps = resident_kilobytes_from_ps(getpid());
  if (from_ps < 0) {
    GTEST_SKIP() << "ps is not installed";
  }
  const long read = resident_kilobytes(getpid());
  ASSERT_GT(read, 0);
  EXPECT_LE(std::labs(from_ps - read), read / 10) << "ps: " << from_ps << " kB, /proc: " << read << " kB";
}

// Typed ahead of a key wait, past the bound (4095 bytes) in one burst,
// longer than the terminal's buffer, so that it comes in pieces:
// the rest is dropped with the bell, the wait waits for a fresh key, and
// a character the bound cuts is dropped whole, not shown cut.
TEST_F(in_terminal, keys_typed_past_the_bound_are_dropped_and_the_wait_waits) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  const std::string kept(4094, '1');
  type_keys(game, "2\r" + kept + "\xc3\xa4" + std::string(3000, '2'));
  const std::size_t rang = wait_for_text(game, information_end + "\a");
  ASSERT_NE(rang, std::string::npos);
  ASSERT_TRUE(stays_quiet(game, settle_ms)) << "the wait ended by itself";
  type_keys(game, "x");
  const std::size_t shown = wait_for_text(game, clear + menu + kept, rang);
  ASSERT_NE(shown, std::string::npos);
  ASSERT_TRUE(stays_quiet(game, settle_ms));
  EXPECT_EQ(game.screen.substr(shown), "");
  type_keys(game, "\x15");
  quit_at_menu(shown);
}

class flood : public in_terminal, public testing::WithParamInterface<const char*> {};

TEST_P(flood, is_played_in_bounded_memory) {
  ASSERT_NE(start_game(), std::string::npos);
  const std::string answers = [] {
    std::string many;
    for (int i = 0; i < 512; ++i) {
      many += GetParam();
    }
    return many;
  }();
  const long at_start = resident_kilobytes(game.pid);
  // Typed as fast as the terminal takes them, and the screen read as fast:
  // neither side waits for the other.
  fcntl(game.master, F_SETFL, fcntl(game.master, F_GETFL) | O_NONBLOCK);
  std::size_t typed = 0;
  long largest = 0;
  // Twenty seconds, or as many as TOLVI_FLOOD_SECONDS says (the developer's
  // quick loop takes three).
  const char* seconds = std::getenv("TOLVI_FLOOD_SECONDS");
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::seconds(seconds != nullptr ? std::strtol(seconds, nullptr, 10) : 20);
  while (std::chrono::steady_clock::now() < until) {
    const std::size_t at = typed % 2;
    const ssize_t put = write(game.master, answers.data() + at, answers.size() - at);
    typed += put > 0 ? static_cast<std::size_t>(put) : 0;
    while (!stays_quiet(game, 0)) {
    }
    // Only the end of the screen matters: the latest round.
    if (game.screen.size() > 1000000) {
      game.screen.erase(0, game.screen.size() - 100000);
    }
    largest = std::max(largest, resident_kilobytes(game.pid));
  }
  // The keys still with the terminal are answered, then the screen rests.
  while (!stays_quiet(game, 300)) {
  }
  const std::size_t round = game.screen.rfind("Kierros numero:");
  ASSERT_NE(round, std::string::npos);
  // Read as the game writes numbers: past 999999 rounds, 1e+06.
  EXPECT_GT(std::stod(game.screen.substr(round + 15)), 100);
  // AddressSanitizer holds freed memory back in quarantine, so its game
  // grows whatever the game itself holds; the bound is a plain build's.
  if (!under_address_sanitizer) {
    EXPECT_LT(largest - at_start, 1024) << "kB more resident than at the start, " << at_start << " kB";
  }
}

INSTANTIATE_TEST_SUITE_P(answers, flood, testing::Values("2\r", "3\r", "5\r"),
                         [](const testing::TestParamInfo<const char*>& row) {
                           return std::string(1, row.param[0]) + "_and_enter";
                         });

// Up brings back an earlier answer of this run, to be taken as it is or
// mended.
TEST_F(in_terminal, up_brings_back_an_earlier_answer) {
  std::size_t from = open_information();
  ASSERT_NE(from, std::string::npos);
  type_keys(game, " ");
  from = wait_for_text(game, clear + menu, from);
  ASSERT_NE(from, std::string::npos);
  type_keys(game, "\x1b[A");
  ASSERT_NE(wait_for_text(game, "2", from), std::string::npos);
  type_keys(game,
            "\x15"
            "3\r");
  ASSERT_NE(wait_for_text(game, "2" + erased + "3" + quit_prompt, from), std::string::npos);
  type_keys(game, "q");
  expect_clean_exit();
}

// Ctrl-L draws the whole screen again from the game's memory of it, the
// answer being typed included, and the answer can be mended after it.
TEST_F(in_terminal, ctrl_l_draws_the_screen_again) {
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  type_keys(game, "12\x1b[D");
  const std::size_t typed = wait_for_text(game, menu + "12\b");
  ASSERT_NE(typed, std::string::npos);
  type_keys(game, "\x0c");
  // The answer again, and the cursor back between its digits.
  const std::size_t drawn = wait_for_text(game, clear + menu + "12\b", typed);
  ASSERT_NE(drawn, std::string::npos);
  type_keys(game,
            "\x05\x15"
            "3\r");
  ASSERT_NE(wait_for_text(game, quit_prompt, drawn), std::string::npos);
  type_keys(game, "q");
  expect_clean_exit();
}

// On a line the end-of-input key deletes under the cursor, as readline's
// does, and at its end does nothing: no answer is handed over unfinished.
// On the empty line that follows an answer it is the end of the input,
// and the game ends as it does at the end of any input.
TEST_F(in_terminal, ctrl_d_deletes_on_a_line_and_ends_the_input_on_an_empty_one) {
  const std::size_t round = start_game();
  ASSERT_NE(round, std::string::npos);
  type_keys(game, "1\r");
  const std::size_t asked = wait_for_text(game, "Montako litraa nakataan?\n", round);
  ASSERT_NE(asked, std::string::npos);
  type_keys(game, "10.5\x04");
  ASSERT_NE(wait_for_text(game, "10.5", asked), std::string::npos);
  ASSERT_TRUE(stays_quiet(game, settle_ms));
  type_keys(game, "\x01\x04\r");
  const std::size_t thrown = wait_for_text(game, "kiukaalle 0.5 litraa", asked);
  ASSERT_NE(thrown, std::string::npos) << testing::PrintToString(game.screen.substr(asked));
  type_keys(game, "\x04");
  expect_clean_exit();
  EXPECT_EQ(game.screen.find("Virhe", asked), std::string::npos);
}

// The window closed: the game ends as a hangup ends it, even when the
// terminal's EIO comes before the signal, and says nothing of an error.
TEST_F(in_terminal, a_hangup_ends_the_game_as_its_signal_does) {
  const std::string errors = new_errors_file();
  restart({.errors = errors.c_str(), .hangup_blocked = true});
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  const int status = close_the_window();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP);
  EXPECT_EQ(said_in(errors), "");
  unlink(errors.c_str());
}

// In an ISO-8859-1 locale the screen's letters are that set's bytes, and a
// typed letter is one byte, erased whole.
TEST_F(in_terminal, a_latin1_terminal_gets_its_own_bytes) {
  std::string locales = "/tmp/tolvi-locales-XXXXXX";
  ASSERT_NE(mkdtemp(locales.data()), nullptr);
  const std::string made = locales + "/fi_FI.ISO-8859-1";
  run_quietly({"localedef", "-i", "fi_FI", "-f", "ISO-8859-1", made});
  if (!std::filesystem::exists(made + "/LC_CTYPE")) {
    std::filesystem::remove_all(locales);
    GTEST_SKIP() << "the locale fi_FI.ISO-8859-1 cannot be made here (Debian: locales)";
  }
  restart({.locale = "fi_FI.ISO-8859-1", .locale_path = locales.c_str()});
  const std::string latin1_menu =
      "                Tolvi!\n\n\n\nMit\xe4 hauat?\n 1.Pelata\n  2.Inffoa\n   3.Lopettaa\n";
  ASSERT_NE(wait_for_text(game, latin1_menu), std::string::npos);
  // Typed bytes are shown as typed, never taken for UTF-8 as the game's own
  // texts are: Ã and ¤ are two letters, and a C1 byte is shown as cat -v
  // shows it.
  type_keys(game,
            "\xe4\xc3\xa4\x9b\x7f\x7f\x7f\x7f"
            "3\r");
  EXPECT_NE(wait_for_text(game, latin1_menu + "\xe4\xc3\xa4M-^[" + repeated(erased, 7) + "3\nJatka painamalla mit\xe4"),
            std::string::npos);
  type_keys(game, "q");
  expect_clean_exit();
  std::filesystem::remove_all(locales);
}

// Terminals that speak as xterm does but that this system's terminfo does
// not know get xterm's alternate screen and clear.
class xterm_like : public in_terminal, public testing::WithParamInterface<const char*> {};

TEST_P(xterm_like, gets_xterms_sequences) {
  restart({.term = GetParam()});
  ASSERT_NE(wait_for_text(game, menu), std::string::npos);
  EXPECT_EQ(game.screen, "\x1b[?1049h\x1b[H\x1b[2J" + menu);
}

INSTANTIATE_TEST_SUITE_P(names, xterm_like, testing::Values("xterm-tolvi-test", "foot-tolvi-test", "st-tolvi-test"),
                         [](const testing::TestParamInfo<const char*>& case_info) {
                           return std::string(case_info.param).substr(0, std::string(case_info.param).find('-'));
                         });

}  // namespace
