// The race: one frame after another until the line count ends it or "q" restarts the game.
#pragma once

#include "game/game.h"

namespace lapo {

// Ends with Outcome::kFinished when the line count ends the race, or Outcome::kRestart on "q".
Outcome runRace(Game& game);

// Whether the race that just finished was driven to its fourth crossing (and not ended by a
// count of -1, backing over a colour-4 pixel).
bool raceDrivenToTheEnd(const GameState& state);

}  // namespace lapo
