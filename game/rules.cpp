// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The arithmetic of a game: its start, its score and the start of a round.
#include <cmath>

#include "game/extended.h"
#include "game/game.h"

// Where long double is x87's, the unit must round to all 64 bits. Linux
// starts processes that way; Windows starts them rounding to 53.
void prepare_arithmetic() {
#if !defined(TOLVI_USES_SOFT_EXTENDED) && defined(_WIN32) && defined(__GNUC__) && \
    (defined(__x86_64__) || defined(__i386__))
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control |= 0x300U;  // precision control: 64-bit significand
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

void reset_game(game_state& game) { game = game_state{}; }

void recompute_score(game_state& game) {
  const double penalty_points = store(ext(game.penalty_hundreds) * 100 + ext(game.penalty_fifties) * 50);
  const double points = store(ext(game.water_thrown) * 50 - (ext(game.swims) * 100 + ext(game.passes) * 50) -
                              (ext(game.throws_under_half) * 9 + ext(game.throws_under_one)) - ext(penalty_points) -
                              ext(game.round) * 10);
  // Rounded up from the stored double, not from the extended value.
  game.score = std::ceil(points);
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
  game.endurance = std::ceil(game.endurance);
  game.max_endurance = std::ceil(game.max_endurance);
  return true;
}
