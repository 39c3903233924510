// What a timed race is, for the records, the ghosts, the race and the board alike: one of three
// timed courses, three laps long.
#pragma once

#include <array>

namespace lapo {

// The courses 1-3 keep a best time in each record; the one after them is the practice course.
inline constexpr int kTimedCourses = 3;
// A race's laps: the first crossing of the line only starts lap 1, the fourth ends the race.
inline constexpr int kTimedLaps = 3;

// The ticks of each lap of one race, lap 1 first.
using LapTicks = std::array<float, kTimedLaps>;

}  // namespace lapo
