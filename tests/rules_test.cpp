// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The scoring rule and the start of a round, as tables of records.
#include <gtest/gtest.h>

#include <cmath>

#include "console/console.h"
#include "game/extended.h"
#include "game/game.h"
#include "tests/case_names.h"
#include "tests/memory_platform.h"

namespace {

struct score_case {
  const char* name;
  game_state game;
  double score;
};

game_state with(double round, double water, double swims = 0, double passes = 0, double under_one = 0,
                double under_half = 0, double hundreds = 0, double fifties = 0) {
  game_state game;
  game.round = round;
  game.water_thrown = water;
  game.swims = swims;
  game.passes = passes;
  game.throws_under_one = under_one;
  game.throws_under_half = under_half;
  game.penalty_hundreds = hundreds;
  game.penalty_fifties = fifties;
  return game;
}

class scoring : public testing::TestWithParam<score_case> {};

TEST_P(scoring, matches_the_rule) {
  game_state game = GetParam().game;
  recompute_score(game);
  EXPECT_EQ(game.score, GetParam().score);
  EXPECT_EQ(std::signbit(game.score), std::signbit(GetParam().score));
}

INSTANTIATE_TEST_SUITE_P(
    , scoring,
    testing::Values(score_case{"fresh_game", with(0, 0), 0}, score_case{"first_pass", with(1, 0, 0, 1), -60},
                    score_case{"first_swim", with(1, 0, 1), -110}, score_case{"error_then_pass", with(2, 0, 0, 1), -70},
                    score_case{"two_litres", with(1, 2), 90},
                    // Extended intermediates leave 0.4 * 50 a little above 20, so the
                    // score rounds up to 1 (plain doubles: 0); 0.8 likewise gives 30.
                    score_case{"extended_point_four", with(1, 0.4, 0, 0, 1, 1), 1},
                    score_case{"extended_point_eight", with(1, 0.8, 0, 0, 1), 30},
                    // 1.1 is a little above 1.1 in binary; no rounding to decimals.
                    score_case{"binary_one_point_one", with(1, 1.1), 46}, score_case{"half_up", with(0, 0.25), 13},
                    score_case{"negative_half_up", with(1, 0.05), -7},
                    // A score between -1 and 0 rounds up to minus zero.
                    score_case{"minus_zero", with(2, 1.39, 0, 1), -0.0},
                    score_case{"penalties", with(1, 3, 0, 0, 0, 0, 5, 1), 150 - 500 - 50 - 10},
                    score_case{"every_cost", with(7, 12.5, 2, 3, 2, 1, 1, 1), 625 - 200 - 150 - 11 - 150 - 70}),
    name_of_row{});

struct round_case {
  const char* name;
  double endurance;
  double max_endurance;
  bool goes_on;
  double endurance_after;  // checked only when the round goes on
  double max_after;
};

class round_start : public testing::TestWithParam<round_case> {};

TEST_P(round_start, recovers_checks_caps_and_rounds_up) {
  game_state game;
  game.endurance = GetParam().endurance;
  game.max_endurance = GetParam().max_endurance;
  ASSERT_EQ(begin_round(game), GetParam().goes_on);
  if (GetParam().goes_on) {
    EXPECT_EQ(game.endurance, GetParam().endurance_after);
    EXPECT_EQ(game.max_endurance, GetParam().max_after);
  }
}

INSTANTIATE_TEST_SUITE_P(, round_start,
                         testing::Values(round_case{"fresh_game_capped", 10, 10, true, 10, 10},
                                         round_case{"recovers_a_tenth", 3, 10, true, 4, 10},
                                         round_case{"recovers_to_exactly_zero", -1, 10, true, 0, 10},
                                         round_case{"just_above_zero_rounds_up", -1, 10.4, true, 1, 11},
                                         round_case{"still_below_zero", -41, 12, false, 0, 0},
                                         round_case{"just_below_zero", -1.5, 10, false, 0, 0},
                                         round_case{"ceiling_rounded_up", 20, 10.4, true, 11, 11}),
                         name_of_row{});

// FreeBSD, NetBSD and Windows start a process with the x87 unit rounding
// to 53 bits; the console's start sets it to 64, or the long double the
// game computes with would score 0.4 litres as 0 and 0.8 as 29.
TEST(arithmetic, a_start_at_53_bits_still_scores_with_64) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(TOLVI_USES_SOFT_EXTENDED)
  const unsigned short as_the_bsds_start = 0x127F;
  __asm__ volatile("fldcw %0" : : "m"(as_the_bsds_start));
  use_memory_platform("", nullptr);
  start_console();
  game_state point_four = with(1, 0.4, 0, 0, 1, 1);
  game_state point_eight = with(1, 0.8, 0, 0, 1);
  recompute_score(point_four);
  recompute_score(point_eight);
  finish_console();
  EXPECT_EQ(point_four.score, 1);
  EXPECT_EQ(point_eight.score, 30);
#else
  GTEST_SKIP() << "the game does not compute with x87's long double here";
#endif
}

TEST(reset, brings_back_every_start_value) {
  game_state game = with(9, 4, 1, 2, 3, 4, 5, 6);
  game.score = -300;
  game.endurance = -3;
  game.max_endurance = 30;
  reset_game(game);
  EXPECT_EQ(game, game_state{});
  // The start values themselves: nothing played, endurance 10 of 10.
  EXPECT_EQ(game, (game_state{.round = 0, .score = 0, .endurance = 10, .max_endurance = 10}));
}

}  // namespace
