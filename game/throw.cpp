// Throwing water on the stove.
#include "console/console.h"
#include "game/game.h"

bool resolve_throw(game_state& /*game*/, random_source& /*random*/) { return true; }
