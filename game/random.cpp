#include "game/game.h"

int next_random(random_source& random) { return static_cast<int>(random.seed & 0x7FFF); }
