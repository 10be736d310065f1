// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The game's own pseudo-random sequence: the linear congruential generator
// of its home platform's C runtime, started from 1 as an unseeded rand()
// is, so a scripted session draws the same events on every platform.
#include "game/game.h"

int next_random(random_source& random) {
  random.state = random.state * 214013U + 2531011U;  // modulo 2^32 by unsigned wrap-around
  return static_cast<int>((random.state >> 16) & 0x7FFFU);
}
