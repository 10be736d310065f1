// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// One game of Tolvi!: its record, its rules and its screens.
#pragma once

#include <cstdint>

// Everything one game knows. Counters are doubles like the rest, because
// every score is computed from them in the same extended arithmetic.
struct game_state {
  double round = 0;
  double score = 0;
  double endurance = 10;
  double max_endurance = 10;
  double water_thrown = 0;
  double penalty_hundreds = 0;
  double penalty_fifties = 0;
  double swims = 0;
  double passes = 0;
  double throws_under_one = 0;
  double throws_under_half = 0;

  bool operator==(const game_state&) const = default;
};

void reset_game(game_state& game);

// Sets the score from the water and every cost, rounded up to a whole
// number.
void recompute_score(game_state& game);

// The start of a round: endurance recovers by a tenth of its ceiling; if it
// is still below zero the heat has won and this returns false. Otherwise
// endurance is capped at the ceiling and both are rounded up.
bool begin_round(game_state& game);

// The pseudo-random sequence of one run of the program; every game in the
// run continues the same sequence.
struct random_source {
  std::uint32_t state = 1;  // the generator's state, 1 at the start of a run
};

// The next number from 0 to 32767.
int next_random(random_source& random);

// How a part of a game ended: played through, or cut short because the
// input ended, when the program stops at once.
enum class played {
  through,
  input_closed,
};

// Plays one game from the intro to the summary and its key.
played play_game(random_source& random);

// Option 1 of the round's menu: reads the litres, may show an event, and
// applies the throw.
played resolve_throw(game_state& game, random_source& random);

// The rules of one throw once its amount and both draws are known: the
// event's effects (event_roll 1 to 11 has one), the endurance cost, the
// 10-litre cap, the credit, the small-throw counters, the score and the new
// endurance ceiling.
void apply_throw(game_state& game, double litres, int event_roll, int extra_cost);
