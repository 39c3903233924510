// The ghost's race: the keys of a best race driven again by the race's own frames, on a hidden
// copy of the screen, so that nothing of it reaches the real machine, its clock or its records.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "images/image_bank.h"
#include "machine/graphics_plane.h"
#include "roster/ghost_file.h"

namespace lapo {

// Where the ghost's car stands after one race frame, and the race clock from which it stands
// there: right after the frame's step (and its crash), before the frame wait. The line count
// after the step tells where each lap begins and ends.
struct GhostStep {
  float clockTicks = 0;
  int carX = 0;
  int carY = 0;
  int heading = 0;
  int lineCrossings = 0;
  bool operator==(const GhostStep&) const = default;
};

using GhostTrack = std::vector<GhostStep>;

// Drives `ghost` from `start` (the state as the race starts) on a copy of `startPlane`: the
// start position first, then one step a race poll. Nothing, with `why` saying what is wrong,
// when the keys do not end the race at a fourth crossing with their last poll, or end it with
// another total (or, in a file that claims them, other laps) than the ghost's. `laps`, when
// given, gets the ticks of the three laps the keys drove.
std::optional<GhostTrack> runGhostRace(const GraphicsPlane& startPlane, const GameState& start,
                                       const ImageBank& images, const GhostRecord& ghost,
                                       std::string& why, LapTicks* laps = nullptr);

// The last step whose clock is not past `clockTicks`; the track is never empty.
const GhostStep& ghostStepAt(const GhostTrack& track, float clockTicks);

}  // namespace lapo
