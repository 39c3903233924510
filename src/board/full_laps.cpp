// The checkpoints of the timed courses, and the laps of a race driven past them.
#include "board/full_laps.h"

#include <cstddef>

#include "race/race_rules.h"

namespace lapo {

namespace {

// The outer walls are no end of the course: the probe reads one pixel, so a car that crashes
// its way through one drives on round the outside, and may stand a little off the screen (640 x
// 400) while its probe is still on it. The checkpoints reach out past all of that.
constexpr int kLeftOf = -20;
constexpr int kAbove = -20;
constexpr int kRightOf = 659;
constexpr int kBelow = 419;

// Course 1, the ring round the island (blocks x 91..540, y 61..190): the top lane far right of
// the start line, the right lane, the bottom lane left of the obstacle, the left lane.
constexpr Checkpoint kCourse1[] = {
    {400, kAbove, 419, 61},
    {521, 116, kRightOf, 135},
    {250, 171, 269, kBelow},
    {kLeftOf, 116, 100, 135},
};

// Course 2, round the wall (x 91..310, y 61..70): past its right end, under its middle, past its
// left end.
constexpr Checkpoint kCourse2[] = {
    {281, 52, kRightOf, 70},
    {190, 61, 209, kBelow},
    {kLeftOf, 52, 120, 70},
};

// Course 3, round the wall (x 91..540, y 61..70) and its column (x 531..540, y 71..150): the top
// lane, the lane right of the column, the field under the wall's middle, past the wall's left end.
constexpr Checkpoint kCourse3[] = {
    {400, kAbove, 419, 61},
    {521, 96, kRightOf, 115},
    {290, 61, 309, kBelow},
    {kLeftOf, 52, 120, 70},
};

// Where the car stands at a step whose probe reads the start line (x 171, y 21..61) heading
// right: 12 pixels left of it, and 2 further on after the step (the last crossing ends the race
// before its step). Obstacles with the line's colour in them are crossed too, but a lap ends only
// here.
constexpr Checkpoint kStartLine{159, 16, 161, 56};

}  // namespace

std::span<const Checkpoint> checkpointsOf(int course) {
  switch (course) {
    case 1:
      return kCourse1;
    case 2:
      return kCourse2;
    case 3:
      return kCourse3;
    default:
      return {};
  }
}

bool drivesFullLaps(int course, const GhostTrack& track) {
  const std::span<const Checkpoint> checkpoints = checkpointsOf(course);
  if (checkpoints.empty()) return false;
  int reached = 0;       // the highest line count so far
  std::size_t next = 0;  // the checkpoint the lap since it was reached is to pass next
  for (const GhostStep& step : track) {
    if (reached > 0 && next < checkpoints.size() && checkpoints[next].holds(step)) ++next;
    if (step.lineCrossings <= reached) continue;
    // The count reaches a new number: a lap ends, unless this is the first crossing, and the
    // next begins. The step of the crossing belongs to both.
    if (!kStartLine.holds(step) || (reached > 0 && next < checkpoints.size())) return false;
    reached = step.lineCrossings;
    next = checkpoints.front().holds(step) ? 1 : 0;
  }
  return reached == static_cast<int>(kFinishingCrossing);
}

}  // namespace lapo
