// The race: one frame after another until the line count ends it or "q" restarts the game.
#pragma once

#include "app/game.h"

namespace lapo {

Outcome runRace(Game& game);

}  // namespace lapo
