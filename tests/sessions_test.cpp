// Whole sessions with the real binary: a script piped in, every byte of the
// output compared.
#include <gtest/gtest.h>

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

class menu_session : public testing::TestWithParam<session_case> {};
class game_session : public testing::TestWithParam<session_case> {};

void expect_session(const session_case& session) {
  const session_result result = run_session(session.input);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output, session.expected);
}

TEST_P(menu_session, whole_output_matches) { expect_session(GetParam()); }

TEST_P(game_session, whole_output_matches) { expect_session(GetParam()); }

std::string case_name(const testing::TestParamInfo<session_case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(sessions, menu_session, testing::ValuesIn(menu_sessions()), case_name);
INSTANTIATE_TEST_SUITE_P(sessions, game_session, testing::ValuesIn(game_sessions()), case_name);

// A player program that answers each prompt only after seeing it: the game
// must show every prompt before it waits for the answer.
TEST(dialogue, each_prompt_is_seen_before_its_answer) {
  const exchange steps[] = {
      {"   3.Lopettaa\n", "1\n"},
      {"4.Lopetetaan.\n", "2\n"},
      {"Pisteet:-60\n\n" + round_menu, "4\n"},
      {"   3.Lopettaa\n", "3\n"},
  };
  const session_result result = run_dialogue(steps, std::size(steps));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output,
            game(fresh_round + round("1", "10/10", "0", "-60") + summary("2", "-60", "0")) + main_menu + quit);
}

}  // namespace
