// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The arithmetic of a game: its start, its score and the start of a round.

#include "game/extended.h"
#include "game/game.h"

void reset_game(game_state& game) { game = game_state{}; }

void recompute_score(game_state& game) {
  const double penalty_points = store(ext(game.penalty_hundreds) * 100 + ext(game.penalty_fifties) * 50);
  const double points = store(ext(game.water_thrown) * 50 - (ext(game.swims) * 100 + ext(game.passes) * 50) -
                              (ext(game.throws_under_half) * 9 + ext(game.throws_under_one)) - ext(penalty_points) -
                              ext(game.round) * 10);
  // Rounded up from the stored double, not from the extended value.
  game.score = round_up(points);
}

bool begin_round(game_state& game) {
  game.endurance = store(ext(game.endurance) + ext(game.max_endurance) / 10);
  // Exactly zero goes on; only below zero has the heat won.
  if (game.endurance < 0) {
    return false;
  }
  if (game.endurance > game.max_endurance) {
    game.endurance = game.max_endurance;
  }
  game.endurance = round_up(game.endurance);
  game.max_endurance = round_up(game.max_endurance);
  return true;
}
