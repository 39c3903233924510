// PLACEHOLDER until the checkpoints land: every race counts as full laps.
#pragma once

#include "race/ghost_race.h"

namespace lapo {

bool drivesFullLaps(int course, const GhostTrack& track);

}  // namespace lapo
