// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Plays whole sessions from arbitrary input through the same code as the
// binary, with the console in its pipe form, and checks the game's record
// at every step.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "app/main_menu.h"
#include "console/console.h"
#include "game/game.h"
#include "tests/memory_platform.h"

namespace {

std::size_t steps = 0;
std::size_t step_limit = 0;
// What the platform was last told: is a game under way?
bool game_under_way = false;

[[noreturn]] void broken(const char* what) {
  (void)std::fprintf(stderr, "broken rule: %s\n", what);
  std::abort();
}

bool whole(double value) { return std::floor(value) == value; }

void check_step(const game_state& game, game_step step) {
  if (++steps > step_limit) {
    broken("a session took more steps than its input can drive");
  }
  if (!game_under_way) {
    broken("a game played with the page not told it is under way");
  }
  if (step == game_step::started && game != game_state{}) {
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

// Nothing the player types may reach the terminal as something it acts on:
// the screen is UTF-8 throughout, with no C1 control and no escape but the
// editor's own cursor moves.
void check_terminal_safe(std::string_view shown) {
  while (!shown.empty()) {
    const auto lead = static_cast<unsigned char>(shown[0]);
    std::size_t length = 1;
    if (shown[0] == '\x1b') {
      if (!shown.starts_with("\x1b[A") && !shown.starts_with("\x1b[C") && !shown.starts_with("\x1b[J")) {
        broken("an escape sequence not the editor's own on the screen");
      }
      length = 3;
    } else if (lead >= 0x80) {
      length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (lead < 0xC2 || lead > 0xF4 || shown.size() < length ||
          std::any_of(shown.begin() + 1, shown.begin() + static_cast<long>(length),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80; })) {
        broken("bytes of no UTF-8 character on the screen");
      }
      if (lead == 0xC2 && static_cast<unsigned char>(shown[1]) < 0xA0) {
        broken("a C1 control on the screen");
      }
    }
    shown.remove_prefix(length);
  }
}

}  // namespace

// Each input is played twice: piped, and typed at a terminal whose keys
// come raw, through the line editor, on a screen whose width the input
// chooses.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool keys_raw : {false, true}) {
    std::string shown;
    memory_streams streams{std::string(reinterpret_cast<const char*>(data), size), keys_raw ? &shown : nullptr};
    streams.keys_raw = keys_raw;
    streams.columns = 10 + size % 71;
    streams.game_under_way = [](bool under_way) { game_under_way = under_way; };
    use_memory_platform(std::move(streams));
    watch_games(check_step);
    // Each read or key wait takes at least one byte or meets the end of the
    // input, and drives at most three steps: a game's start, a round's
    // start and its answer.
    steps = 0;
    step_limit = 3 * (size + 1);
    if (main_menu() != 0) {
      broken("a session ended with a status other than 0");
    }
    if (game_under_way) {
      broken("a session ended with a game still under way");
    }
    check_terminal_safe(shown);
  }
  return 0;
}
