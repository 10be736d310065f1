// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Whole sessions with the real binary: a script piped in, every byte of the
// output compared.
#include <gtest/gtest.h>

#include <vector>

#include "tests/case_names.h"
#include "tests/screens.h"
#include "tests/session_runner.h"

namespace {

using namespace screens;

struct session_case {
  const char* name;
  std::string input;
  std::string expected;
};

// Test names say which session failed; the bytes are in the failure.
void PrintTo(const session_case& session, std::ostream* out) { *out << session.name; }

// A game from its intro to its summary, with the main menu before it.
std::string game(const std::string& rounds) { return main_menu + intro + rounds; }

const std::string fresh_round = round("0", "10/10", "0", "0");

std::vector<session_case> menu_sessions() {
  return {
      {"quit", "3\n", main_menu + quit},
      {"information_then_quit", "2\n3\n", main_menu + information + main_menu + quit},
      {"unknown_choice", "5\n3\n", main_menu + main_error + main_menu + quit},
      {"zero_and_negative_choices", "0\n-1\n3\n", main_menu + main_error + main_menu + main_error + main_menu + quit},
      {"letters_at_menu", "abc\n3\n", main_menu + main_error + main_menu + quit},
      {"rest_of_bad_line_dropped", "x 2 2\n3\n", main_menu + main_error + main_menu + quit},
      {"choice_out_of_int_range", "2147483648\n3\n", main_menu + main_error + main_menu + quit},
      {"leading_zeros_and_plus", "002\n+3\n", main_menu + information + main_menu + quit},
      {"blank_lines_before_choice", "\n\n   \t 3\n", main_menu + quit},
      {"several_answers_on_a_line", "2 3\n", main_menu + information + main_menu + quit},
      {"crlf_line_ends", "2\r\n3\r\n", main_menu + information + main_menu + quit},
      {"end_of_input_at_menu", "", main_menu},
      {"only_white_space", " \n\t\n", main_menu},
      {"cut_off_token_at_menu", "+", main_menu + main_error + main_menu},
      {"no_final_line_break", "3", main_menu + quit},
  };
}

std::vector<session_case> game_sessions() {
  return {
      {"stop_at_once", "1\n4\n3\n", game(fresh_round + summary("1", "0", "0")) + main_menu + quit},
      {"pass", "1\n2\n4\n3\n",
       game(fresh_round + round("1", "10/10", "0", "-60") + summary("2", "-60", "0")) + main_menu + quit},
      {"swim", "1\n3\n4\n3\n",
       game(fresh_round + swim + round("1", "10/10", "0", "-110") + summary("2", "-110", "0")) + main_menu + quit},
      {"unknown_choice_then_pass", "1\n9\n2\n4\n3\n",
       game(fresh_round + game_error + round("1", "10/10", "0", "0") + round("2", "10/10", "0", "-70") +
            summary("3", "-70", "0")) +
           main_menu + quit},
      {"letters_in_game", "1\nkyllä\n4\n3\n",
       game(fresh_round + game_error + round("1", "10/10", "0", "0") + summary("2", "0", "0")) + main_menu + quit},
      {"stop_keeps_last_score", "1\n2\n9\n4\n3\n",
       game(fresh_round + round("1", "10/10", "0", "-60") + game_error + round("2", "10/10", "0", "-60") +
            summary("3", "-60", "0")) +
           main_menu + quit},
      {"end_of_input_in_game", "1\n", game(fresh_round)},
      {"end_of_input_after_pass", "1\n2", game(fresh_round + round("1", "10/10", "0", "-60"))},
      {"cut_off_token_in_game", "1\n-", game(fresh_round + game_error + round("1", "10/10", "0", "0"))},
      {"two_games_in_a_row", "1\n3\n2\n4\n1\n4\n3\n",
       game(fresh_round + swim + round("1", "10/10", "0", "-110") + round("2", "10/10", "0", "-170") +
            summary("3", "-170", "0")) +
           game(fresh_round + summary("1", "0", "0")) + main_menu + quit},
      {"information_between_games", "1\n4\n2\n3\n",
       game(fresh_round + summary("1", "0", "0")) + main_menu + information + main_menu + quit},
  };
}

// The game's generator decides these: throw 1 draws roll 41 and extra cost
// 3, throws 2 to 5 rolls 34, 19, 28 and 12 with extra costs 0, 0, 2 and 0,
// throw 6 roll 5 (more wood, -100) with extra cost 1.
std::vector<session_case> throw_sessions() {
  const std::string more_wood = clear + "Kiukaaseen on lisättävä puita.-100\n\n" + key;
  return {
      {"ten_litres_exhaust", "1\n1\n10\n3\n",
       game(fresh_round + throw_prompt + exhausted + summary("1", "490", "10")) + main_menu + quit},
      {"small_throws_then_an_event", "1\n1\n0\n1\nkaksi\n1\n-0\n1\n0.0\n1\n0e5\n1\n2\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", "8/10", "0", "-20") + throw_prompt +
            round("2", "9/10", "0", "-40") + throw_prompt + round("3", "10/10", "0", "-60") + throw_prompt +
            round("4", "9/10", "0", "-80") + throw_prompt + round("5", "10/10", "0", "-100") + throw_prompt +
            more_wood + round("6", "1/11", "2", "-110") + summary("7", "-110", "2")) +
           main_menu + quit},
      // The second game draws on from where the first left off: extra cost 0.
      {"second_game_continues_the_draws", "1\n1\n10\n1\n1\n1\n4\n3\n",
       game(fresh_round + throw_prompt + exhausted + summary("1", "490", "10")) +
           game(fresh_round + throw_prompt + round("1", "7/11", "1", "40") + summary("2", "40", "1")) + main_menu +
           quit},
      {"huge_amount_overflows", "1\n1\n1e308\n3\n",
       game(fresh_round + throw_prompt + exhausted + summary("1", "490", "10")) + main_menu + quit},
      {"huge_negative_amount", "1\n1\n-1e308\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", "-2e+307/-2e+307", "-1e+308", "-inf") +
            summary("2", "-inf", "-1e+308")) +
           main_menu + quit},
      {"end_of_input_at_the_amount", "1\n1\n", game(fresh_round + throw_prompt)},
      // The edges of the small-throw costs: half a litre costs 1 point as
      // a throw under one litre, a litre costs nothing.
      {"exactly_half_a_litre_is_under_one_only", "1\n1\n0.5\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", "6/11", "0.5", "14") + summary("2", "14", "0.5")) + main_menu +
           quit},
      {"exactly_one_litre_is_no_small_throw", "1\n1\n1\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", "4/11", "1", "40") + summary("2", "40", "1")) + main_menu + quit},
      // Below the ceiling a swim brings endurance back up to it.
      {"a_swim_below_the_ceiling_restores_endurance", "1\n1\n1\n3\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", "4/11", "1", "40") + swim + round("2", "11/11", "1", "-70") +
            summary("3", "-70", "1")) +
           main_menu + quit},
  };
}

// Where the arithmetic shows: 64-bit intermediates (0.4 and 0.8 litres
// score 1 and 30, plain doubles would give 0 and 29), the sign of a zero
// score, a NaN's sign through the roundings up, and an amount read to the
// nearest double however its target evaluates doubles.
std::vector<session_case> arithmetic_sessions() {
  const std::string cancelled = "-nan/-inf";
  return {
      {"a_first_throw_of_0_4_scores_1", "1\n1\n0.4\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", "7/11", "0.4", "1") + summary("2", "1", "0.4")) + main_menu + quit},
      {"a_first_throw_of_0_8_scores_30", "1\n1\n0.8\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", "5/11", "0.8", "30") + summary("2", "30", "0.8")) + main_menu +
           quit},
      {"a_pass_then_1_39_scores_minus_zero", "1\n2\n1\n1.39\n4\n3\n",
       game(fresh_round + round("1", "10/10", "0", "-60") + throw_prompt + round("2", "2/11", "1.39", "-0") +
            summary("3", "-0", "1.39")) +
           main_menu + quit},
      {"infinities_that_cancel_keep_the_nan_negative", "1\n1\n-1e400\n1\n5\n2\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", cancelled, "-inf", "-inf") + throw_prompt +
            round("2", cancelled, "-inf", "-inf") + round("3", cancelled, "-inf", "-inf") +
            summary("4", "-inf", "-inf")) +
           main_menu + quit},
      {"a_huge_amount_read_to_the_nearest_double", "1\n1\n-4845975e18\n4\n3\n",
       game(fresh_round + throw_prompt + round("1", "-9.69195e+23/-9.69195e+23", "-4.84597e+24", "-2.42299e+26") +
            summary("2", "-2.42299e+26", "-4.84597e+24")) +
           main_menu + quit},
  };
}

class session : public testing::TestWithParam<session_case> {};

TEST_P(session, whole_output_matches) {
  const session_result result = run_session(GetParam().input);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(menu, session, testing::ValuesIn(menu_sessions()), name_of_row{});
INSTANTIATE_TEST_SUITE_P(round, session, testing::ValuesIn(game_sessions()), name_of_row{});
INSTANTIATE_TEST_SUITE_P(throw, session, testing::ValuesIn(throw_sessions()), name_of_row{});
INSTANTIATE_TEST_SUITE_P(arithmetic, session, testing::ValuesIn(arithmetic_sessions()), name_of_row{});

// A player program that answers each prompt only after seeing it: the game
// must show every prompt before it waits for the answer.
TEST(dialogue, each_prompt_is_seen_before_its_answer) {
  const std::vector<exchange> steps = {
      {"   3.Lopettaa\n", "1\n"},
      {"4.Lopetetaan.\n", "2\n"},
      {"Pisteet:-60\n\n" + round_menu, "4\n"},
      {"   3.Lopettaa\n", "3\n"},
  };
  const session_result result = run_dialogue(steps.data(), steps.size());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output,
            game(fresh_round + round("1", "10/10", "0", "-60") + summary("2", "-60", "0")) + main_menu + quit);
}

}  // namespace
