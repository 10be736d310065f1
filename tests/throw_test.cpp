// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// One throw from the first round of a fresh game, with the event roll and
// the extra cost handed in, checked on the record it leaves.
#include <gtest/gtest.h>

#include <array>

#include <string>

#include "game/game.h"
#include "tests/case_names.h"

namespace {

struct throw_case {
  const char* name;
  double start_endurance;  // what the round began with; the ceiling is 10
  double litres;
  int event_roll;
  int extra_cost;
  // The record afterwards:
  double endurance;
  double water;
  double under_one;
  double under_half;
  double hundreds;
  double fifties;
  double score;
  double max_endurance;
};

void PrintTo(const throw_case& c, std::ostream* out) { *out << c.name; }

class throw_rules : public testing::TestWithParam<throw_case> {};

TEST_P(throw_rules, leave_the_expected_record) {
  const throw_case& c = GetParam();
  game_state game;
  game.round = 1;  // the choice of the first round has been read
  game.endurance = c.start_endurance;
  apply_throw(game, c.litres, c.event_roll, c.extra_cost);
  EXPECT_EQ(game.endurance, c.endurance);
  EXPECT_EQ(game.water_thrown, c.water);
  EXPECT_EQ(game.throws_under_one, c.under_one);
  EXPECT_EQ(game.throws_under_half, c.under_half);
  EXPECT_EQ(game.penalty_hundreds, c.hundreds);
  EXPECT_EQ(game.penalty_fifties, c.fifties);
  EXPECT_EQ(game.score, c.score);
  EXPECT_EQ(game.max_endurance, c.max_endurance);
  EXPECT_EQ(game.round, 1);
  EXPECT_EQ(game.swims + game.passes, 0);
}

// name, start endurance, litres, roll, extra cost;
// endurance, water, under one, under half, hundreds, fifties, score, ceiling
INSTANTIATE_TEST_SUITE_P(
    table, throw_rules,
    testing::Values(throw_case{"two_litres", 10, 2, 0, 1, -1, 2, 0, 0, 0, 0, 90, 10.4},
                    throw_case{"exactly_ten_litres", 10, 10, 20, 3, -43, 10, 0, 0, 0, 0, 490, 12},
                    throw_case{"capped_at_ten", 10, 15, 0, 0, -65, 10, 0, 0, 0, 0, 490, 12},
                    throw_case{"point_three_under_half", 10, 0.3, 0, 0, 8.5, 0.3, 1, 1, 0, 0, -5, 10.06},
                    throw_case{"point_seven_under_one", 10, 0.7, 0, 0, 6.5, 0.7, 1, 0, 0, 0, 24, 10.14},
                    // Extended intermediates: plain doubles would score 0 and 29.
                    throw_case{"extended_point_four", 10, 0.4, 0, 0, 8, 0.4, 1, 1, 0, 0, 1, 10.08},
                    throw_case{"extended_point_eight", 10, 0.8, 0, 0, 6, 0.8, 1, 0, 0, 0, 30, 10.16},
                    throw_case{"binary_one_point_one", 10, 1.1, 0, 0, 4.5, 1.1, 0, 0, 0, 0, 46, 10.22},
                    throw_case{"zero_litres", 10, 0, 0, 2, 8, 0, 1, 1, 0, 0, -20, 10},
                    throw_case{"negative_litres_give_endurance_back", 10, -2, 0, 1, 19, -2, 1, 1, 0, 0, -120, 9.6},
                    throw_case{"spill_past_the_cap", 10, 9.5, 1, 2, -49.5, 10, 0, 0, 0, 0, 490, 12},
                    throw_case{"spill_lifts_a_negative_throw", 10, -1, 1, 0, 5, 1, 0, 0, 0, 0, 40, 10.2},
                    throw_case{"ladle_breaks", 4, 1, 2, 0, 5, 1, 0, 0, 1, 0, -60, 10.2},
                    throw_case{"elf_steals_the_ladle", 4, 1, 3, 1, 4, 1, 0, 0, 1, 0, -60, 10.2},
                    throw_case{"noise_behind_the_sauna", 4, 1, 4, 2, 3, 1, 0, 0, 2, 0, -160, 10.2},
                    throw_case{"more_wood", 4, 1, 5, 3, 2, 1, 0, 0, 1, 0, -60, 10.2},
                    throw_case{"window_opened", 4, 1, 6, 0, 5, 1, 0, 0, 0, 1, -10, 10.2},
                    throw_case{"caught_between_benches", 4, 1, 7, 0, 5, 1, 0, 0, 2, 1, -210, 10.2},
                    throw_case{"neighbours_boys", 4, 1, 8, 0, 5, 1, 0, 0, 1, 0, -60, 10.2},
                    throw_case{"hand_slips_half_missed", 4, 4, 9, 1, -17, 2, 0, 0, 0, 0, 90, 10.4},
                    throw_case{"half_miss_judged_on_whole_throw", 10, 1.5, 9, 0, 2.5, 0.75, 0, 0, 0, 0, 28, 10.15},
                    throw_case{"holed_ladle", 4, 3, 10, 0, -5, 1.5, 0, 0, 1, 0, -35, 10.3},
                    throw_case{"stove_goes_out", 4, 3, 11, 3, -8, 1.5, 0, 0, 5, 0, -435, 10.3},
                    throw_case{"roll_twelve_no_event", 4, 1, 12, 0, -1, 1, 0, 0, 0, 0, 40, 10.2},
                    throw_case{"roll_forty_nine_no_event", 4, 1, 49, 3, -4, 1, 0, 0, 0, 0, 40, 10.2}),
    name_of_row{});

TEST(throw_rules, huge_amounts_overflow_to_infinities_when_stored) {
  game_state game;
  game.round = 1;
  apply_throw(game, 1e308, 0, 0);
  // 1e308 * 5 is finite in the extended range; only the stored value is not.
  EXPECT_EQ(game.endurance, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(game.water_thrown, 10);
  EXPECT_EQ(game.score, 490);
}

TEST(generator, starts_with_the_home_platform_sequence) {
  random_source random;
  const std::array expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) {
    EXPECT_EQ(next_random(random), value);
  }
}

TEST(generator, stays_within_fifteen_bits) {
  random_source random;
  for (int i = 0; i < 100000; ++i) {
    const int value = next_random(random);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 32767);
  }
}

}  // namespace
