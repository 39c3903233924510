// The board's "full laps" table: the checkpoints of each timed course, and whether every lap of a
// race passes them all in driving order, so that a race round the course is told from one whose
// crossings were made circling on the start line (which the game counts as laps all the same).
#pragma once

#include <span>

#include "race/ghost_race.h"

namespace lapo {

// A box of car places, as the ghost's track gives them (carX, carY, the car's corner), both
// ends included. Each is laid across a lane and reaches well into the walls on either side: the
// car's probe reads one pixel ahead, so the car itself may stand half inside a wall's end.
struct Checkpoint {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool holds(const GhostStep& step) const {
    return step.carX >= left && step.carX <= right && step.carY >= top && step.carY <= bottom;
  }
};

// The checkpoints of timed course 1-3 in driving order; none for the practice course or any
// other number.
std::span<const Checkpoint> checkpointsOf(int course);

// True when each of the three laps of the race on `track` passes every checkpoint of `course`
// in order, and ends at the start line. Lap k runs from the step where the line count first
// reaches k to the step where it first reaches k + 1, so a crossing taken back and made again on
// the way changes nothing; a count that first reaches a number anywhere but at the start line (the
// obstacles have the line's colour in them) makes no full lap. False for a track that does not
// reach the fourth crossing, and on a course without checkpoints.
bool drivesFullLaps(int course, const GhostTrack& track);

}  // namespace lapo
