// The race: one frame after another until the line count ends it or "q" restarts the game.
#pragma once

#include <optional>

#include "game/game.h"
#include "images/image_bank.h"

namespace lapo {

// Ends with Outcome::kFinished when the line count ends the race, or Outcome::kRestart on "q".
Outcome runRace(Game& game, const ImageBank& images);

// The race start, run once after "s": the quit hint and the start gear. The state and the plane
// are then what the race's first frame starts from.
void startRace(Game& game);

// One race frame: the poll, the turn, the step, the count, the gear, the wait. An outcome when
// the race is over. The ghost's hidden race runs the same frames.
std::optional<Outcome> raceFrame(Game& game, const ImageBank& images);

// Whether the race that just finished was driven to its fourth crossing (and not ended by a
// count of -1, backing over a colour-4 pixel).
bool raceDrivenToTheEnd(const GameState& state);

}  // namespace lapo
