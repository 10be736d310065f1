// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Plays whole sessions from arbitrary input through the same code as the
// binary, with the console in its pipe form, and checks the game's record
// at every step.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/main_menu.h"
#include "console/console.h"
#include "game/game.h"
#include "tests/memory_platform.h"

namespace {

std::size_t steps = 0;
std::size_t step_limit = 0;

[[noreturn]] void broken(const char* what) {
  (void)std::fprintf(stderr, "broken rule: %s\n", what);
  std::abort();
}

bool whole(double value) { return std::floor(value) == value; }

bool at_start_values(const game_state& game) {
  const game_state fresh;
  return game.round == fresh.round && game.score == fresh.score && game.endurance == fresh.endurance &&
         game.max_endurance == fresh.max_endurance && game.water_thrown == fresh.water_thrown &&
         game.penalty_hundreds == fresh.penalty_hundreds && game.penalty_fifties == fresh.penalty_fifties &&
         game.swims == fresh.swims && game.passes == fresh.passes && game.throws_under_one == fresh.throws_under_one &&
         game.throws_under_half == fresh.throws_under_half;
}

void check_step(const game_state& game, game_step step) {
  if (++steps > step_limit) {
    broken("a session took more steps than its input can drive");
  }
  if (step == game_step::started && !at_start_values(game)) {
    broken("a game did not start from the start values");
  }
  if (step == game_step::round_begun && std::isfinite(game.endurance) && std::isfinite(game.max_endurance)) {
    if (!whole(game.endurance) || !whole(game.max_endurance)) {
      broken("endurance or its ceiling not whole after the start of a round");
    }
    if (game.endurance > game.max_endurance) {
      broken("endurance above its ceiling after the start of a round");
    }
  }
  if (game.water_thrown >= 0 && game.max_endurance < 10) {
    broken("endurance ceiling below 10 with no water taken back");
  }
}

}  // namespace

// Each input is played twice: piped, and typed at a terminal whose keys
// come raw, through the line editor.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool keys_raw : {false, true}) {
    use_memory_platform(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, keys_raw);
    watch_games(check_step);
    // Each read or key wait takes at least one byte or meets the end of the
    // input, and drives at most three steps: a game's start, a round's
    // start and its answer.
    steps = 0;
    step_limit = 3 * (size + 1);
    if (main_menu() != 0) {
      broken("a session ended with a status other than 0");
    }
  }
  return 0;
}
