// The race: one frame after another until the line count ends it or "q" restarts the game.
#pragma once

#include <array>
#include <string_view>

#include "app/game.h"

namespace lapo {

// A gear: the frame wait's empty iterations and the ticks it adds to the clock.
struct Gear {
  std::string_view key;
  float frameDelay;
  float gearCost;
};

// The race starts in none of the four gears: Low's ticks with a shorter wait.
inline constexpr Gear kRaceStartGear{"", 300, 4};

// The keys [S] [D] [F] [G] of the driving help: Low, 2, 3, Top.
inline constexpr std::array<Gear, 4> kGearTable{{
    {"s", 400, 4},
    {"d", 250, 3},
    {"f", 100, 2},
    {"g", 10, 1},
}};

// Ends with Outcome::kFinished when the line count ends the race, or Outcome::kRestart on "q".
Outcome runRace(Game& game);

// Whether the race that just finished was driven to its fourth crossing (and not ended by a
// count of -1, backing over a colour-4 pixel).
bool raceDrivenToTheEnd(const GameState& state);

}  // namespace lapo
