// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// One throw from the first round of a fresh game, with the event roll and
// the extra cost handed in, checked on the record it leaves.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "game/game.h"
#include "tests/case_names.h"
#include "tests/memory_platform.h"

namespace {

// A row names what differs from a plain throw: a round begun with full
// endurance (the ceiling is 10), no event, no extra cost, and no small
// throws or penalties in the record afterwards.
struct throw_given {
  // The rows for events 2 to 11 start from 4, not the full 10, so that a refill shows.
  // ladle_breaks throws 1 litre and expects 5, which is 10 - 5, while roll_twelve_no_event expects
  // 4 - 5 = -1. The slipped hand, roll 9, gets no refill: 4 - 20 - 1 = -17.
  double start_endurance = 10;
  double litres = 0;
  // Rolls 1 to 11 are events. The rows with 0, 12 and 49 expect none, 49 being the highest a draw
  // taken modulo 50 can give.
  int event_roll = 0;
  // Comes off endurance once, whatever the litres: 2 litres with a cost of 1 leave 10 - 10 - 1 =
  // -1.
  int extra_cost = 0;
};

// The rows name these fields with designated initializers, which C++ accepts only in declaration
// order, so moving a field here means moving it in the rows too.
struct record_after {
  // Charged at 5 a litre on the whole throw, before the cap and before any half is lost: 15 litres
  // leave 10 - 75 = -65 although only 10 count as water.
  double endurance = 0;
  // What reaches the stove, at most 10. A spill adds 2 first, so 9.5 becomes 11.5 and then 10;
  // events 9 to 11 halve it.
  double water = 0;
  // Judged after a spill but before a half is lost: -1 spilled up to 1 is not counted, nor is 1.5
  // halved to 0.75. A throw under a half counts here as well as below.
  double under_one = 0;
  double under_half = 0;
  double hundreds = 0;
  double fifties = 0;
  // Penalties come off here: being caught between the benches with 1 litre gives 40 - 2 * 100 - 50
  // = -210.
  double score = 0;
  // The ceiling moves by 0.2 for each litre of water, down as well as up: -2 litres take it from
  // 10 to 9.6. Every row must give it, since the default 0 matches none of them.
  double max_endurance = 0;
};

struct throw_case {
  const char* name = "";
  throw_given given;
  record_after after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// throw_case. Without it a failing row would be printed as raw bytes.
void PrintTo(const throw_case& c, std::ostream* out) { *out << c.name; }

class throw_rules : public testing::TestWithParam<throw_case> {};

TEST_P(throw_rules, leave_the_expected_record) {
  const throw_given& given = GetParam().given;
  const record_after& after = GetParam().after;
  game_state game;
  game.round = 1;  // the choice of the first round has been read
  game.endurance = given.start_endurance;
  apply_throw(game, given.litres, given.event_roll, given.extra_cost);
  // These comparisons are exact, with no tolerance for doubles, so a change in the order or
  // precision of the arithmetic can fail a row even when the formula is the same.
  EXPECT_EQ(game.endurance, after.endurance);
  EXPECT_EQ(game.water_thrown, after.water);
  EXPECT_EQ(game.throws_under_one, after.under_one);
  EXPECT_EQ(game.throws_under_half, after.under_half);
  EXPECT_EQ(game.penalty_hundreds, after.hundreds);
  EXPECT_EQ(game.penalty_fifties, after.fifties);
  EXPECT_EQ(game.score, after.score);
  EXPECT_EQ(game.max_endurance, after.max_endurance);
  // A throw by itself neither ends the round nor counts as another kind of turn.
  EXPECT_EQ(game.round, 1);
  EXPECT_EQ(game.swims + game.passes, 0);
}

std::vector<throw_case> throw_table() {
  return {
      {"two_litres", {.litres = 2, .extra_cost = 1}, {.endurance = -1, .water = 2, .score = 90, .max_endurance = 10.4}},
      {"exactly_ten_litres",
       {.litres = 10, .event_roll = 20, .extra_cost = 3},
       {.endurance = -43, .water = 10, .score = 490, .max_endurance = 12}},
      {"capped_at_ten", {.litres = 15}, {.endurance = -65, .water = 10, .score = 490, .max_endurance = 12}},
      {"point_three_under_half",
       {.litres = 0.3},
       {.endurance = 8.5, .water = 0.3, .under_one = 1, .under_half = 1, .score = -5, .max_endurance = 10.06}},
      {"point_seven_under_one",
       {.litres = 0.7},
       {.endurance = 6.5, .water = 0.7, .under_one = 1, .score = 24, .max_endurance = 10.14}},
      // Extended intermediates: plain doubles would score 0 and 29.
      {"extended_point_four",
       {.litres = 0.4},
       {.endurance = 8, .water = 0.4, .under_one = 1, .under_half = 1, .score = 1, .max_endurance = 10.08}},
      {"extended_point_eight",
       {.litres = 0.8},
       {.endurance = 6, .water = 0.8, .under_one = 1, .score = 30, .max_endurance = 10.16}},
      {"binary_one_point_one", {.litres = 1.1}, {.endurance = 4.5, .water = 1.1, .score = 46, .max_endurance = 10.22}},
      {"zero_litres",
       {.litres = 0, .extra_cost = 2},
       {.endurance = 8, .water = 0, .under_one = 1, .under_half = 1, .score = -20, .max_endurance = 10}},
      {"negative_litres_give_endurance_back",
       {.litres = -2, .extra_cost = 1},
       {.endurance = 19, .water = -2, .under_one = 1, .under_half = 1, .score = -120, .max_endurance = 9.6}},
      {"spill_past_the_cap",
       {.litres = 9.5, .event_roll = 1, .extra_cost = 2},
       {.endurance = -49.5, .water = 10, .score = 490, .max_endurance = 12}},
      {"spill_lifts_a_negative_throw",
       {.litres = -1, .event_roll = 1},
       {.endurance = 5, .water = 1, .score = 40, .max_endurance = 10.2}},
      {"ladle_breaks",
       {.start_endurance = 4, .litres = 1, .event_roll = 2},
       {.endurance = 5, .water = 1, .hundreds = 1, .score = -60, .max_endurance = 10.2}},
      {"elf_steals_the_ladle",
       {.start_endurance = 4, .litres = 1, .event_roll = 3, .extra_cost = 1},
       {.endurance = 4, .water = 1, .hundreds = 1, .score = -60, .max_endurance = 10.2}},
      {"noise_behind_the_sauna",
       {.start_endurance = 4, .litres = 1, .event_roll = 4, .extra_cost = 2},
       {.endurance = 3, .water = 1, .hundreds = 2, .score = -160, .max_endurance = 10.2}},
      {"more_wood",
       {.start_endurance = 4, .litres = 1, .event_roll = 5, .extra_cost = 3},
       {.endurance = 2, .water = 1, .hundreds = 1, .score = -60, .max_endurance = 10.2}},
      {"window_opened",
       {.start_endurance = 4, .litres = 1, .event_roll = 6},
       {.endurance = 5, .water = 1, .fifties = 1, .score = -10, .max_endurance = 10.2}},
      {"caught_between_benches",
       {.start_endurance = 4, .litres = 1, .event_roll = 7},
       {.endurance = 5, .water = 1, .hundreds = 2, .fifties = 1, .score = -210, .max_endurance = 10.2}},
      {"neighbours_boys",
       {.start_endurance = 4, .litres = 1, .event_roll = 8},
       {.endurance = 5, .water = 1, .hundreds = 1, .score = -60, .max_endurance = 10.2}},
      {"hand_slips_half_missed",
       {.start_endurance = 4, .litres = 4, .event_roll = 9, .extra_cost = 1},
       {.endurance = -17, .water = 2, .score = 90, .max_endurance = 10.4}},
      {"half_miss_judged_on_whole_throw",
       {.litres = 1.5, .event_roll = 9},
       {.endurance = 2.5, .water = 0.75, .score = 28, .max_endurance = 10.15}},
      {"holed_ladle",
       {.start_endurance = 4, .litres = 3, .event_roll = 10},
       {.endurance = -5, .water = 1.5, .hundreds = 1, .score = -35, .max_endurance = 10.3}},
      {"stove_goes_out",
       {.start_endurance = 4, .litres = 3, .event_roll = 11, .extra_cost = 3},
       {.endurance = -8, .water = 1.5, .hundreds = 5, .score = -435, .max_endurance = 10.3}},
      {"roll_twelve_no_event",
       {.start_endurance = 4, .litres = 1, .event_roll = 12},
       {.endurance = -1, .water = 1, .score = 40, .max_endurance = 10.2}},
      {"roll_forty_nine_no_event",
       {.start_endurance = 4, .litres = 1, .event_roll = 49, .extra_cost = 3},
       {.endurance = -4, .water = 1, .score = 40, .max_endurance = 10.2}},
  };
}

// The empty first argument leaves the test names without a prefix. GoogleTest wants suffixes that
// are unique and made of letters, digits and underscores, and the row names keep to that.
INSTANTIATE_TEST_SUITE_P(, throw_rules, testing::ValuesIn(throw_table()), name_of_row{});

// The cost of 5e308 is past the largest double, about 1.8e308, so endurance is stored as minus
// infinity. Water is capped at 10, which keeps the score at an ordinary 490.
TEST(throw_amounts, huge_ones_overflow_to_infinities_when_stored) {
  game_state game;
  game.round = 1;
  apply_throw(game, 1e308, 0, 0);
  // 1e308 * 5 is finite in the extended range; only the stored value is not.
  EXPECT_EQ(game.endurance, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(game.water_thrown, 10);
  EXPECT_EQ(game.score, 490);
}

// Each event's own screen, as a pipe shows it: a throw whose event roll is
// n shows event n's text, then the key prompt.
TEST(throw_screens, each_event_shows_its_own_text) {
  // Event n sits at index n - 1, so the order matters. Neighbouring literals with no comma between
  // them join into one text, as in event 4.
  const std::array<std::string, 11> texts = {
      "Kaadoit vesiastian ja kiukaalle lentaa vetta 2 litraa lisää!\n\n",
      "Löylykauha katkeaa.\nOn ostettava uusi.\n-100\n\n",
      "Saunatonttu pölli löylykauhan.\nOn ostettava uusi.\n-100\n\n",
      "Saunan takaa kuuluu meteliä.\nMenet katsomaan ja siellä teurastetaan jotakuta.\n"
      "Tilanteen selvittelemisessä kestaa niin\nkauan, että menetät tuplasti pisteitä.\n-200\n\n",
      "Kiukaaseen on lisättävä puita.-100\n\n",
      "Sinulta pääsee pieru ja joudut avaamaan ikkunan\nsaadaksesi raitista ilmaa.-50\n\n",
      "Pallisi jää lauteitten väliin.\n-250\n\n",
      "Naapurin nulikat yrittaa puhaltaa veneesi.\nKäyt laittamassa heidät ojennukseen.\n-100\n\n",
      "Kätesi lipsahtaa kun heität vettä.\nPuolet vedestä lentää ohi.\n\n",
      "Löylykauhassa on reikä.\nPuolet vedestä valuu lattialla ja joudut\nostamaan uuden löylykauhan.\n-100\n\n",
      "No voi perkele!\nSauna otti ja sammui koska puolet vedestä\nlensi vahingossa saunanpesään.\n-500\n\n",
  };
  const std::string asked = "\fMontako litraa nakataan?\n";
  const std::string key = "Jatka painamalla mitä tahansa näppäintä . . . \n";
  // 0 and 12 lie just outside the events and expect the question alone.
  for (int roll = 0; roll <= 12; ++roll) {
    // A state of the generator whose next draw is this roll.
    random_source random;
    // Drawing changes the source, so each try is made on a copy, and the copy is taken afresh
    // after the state moves on. That leaves random itself undrawn, with the wanted roll still to
    // come when resolve_throw draws.
    for (random_source probe = random; next_random(probe) % 50 != roll; probe = random) {
      ++random.state;
    }
    std::string output;
    // The one line of input answers the litre question; what is typed is not echoed into the
    // output.
    use_memory_platform("1\n", &output);
    game_state game;
    ASSERT_EQ(resolve_throw(game, random), played::through);
    // Has to come before the comparison, so that text still held back reaches output.
    flush_output();
    std::string expected = asked;
    if (roll >= 1 && roll <= 11) {
      expected.append("\f").append(texts.at(static_cast<std::size_t>(roll - 1))).append(key);
    }
    EXPECT_EQ(output, expected) << "roll " << roll;
  }
}

TEST(generator, starts_with_the_home_platform_sequence) {
  random_source random;
  // Ten draws in a row from a default source. Each depends on the state the last one left, so the
  // order is checked along with the values.
  const std::array expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) {
    EXPECT_EQ(next_random(random), value);
  }
}

TEST(generator, stays_within_fifteen_bits) {
  random_source random;
  for (int i = 0; i < 100000; ++i) {
    const int value = next_random(random);
    // A negative draw would also give a negative remainder modulo 50, which matches no event roll.
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 32767);
  }
}

}  // namespace
