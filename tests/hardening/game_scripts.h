// Scripts of whole games for the hardening tests: three laps of course 1 without a crash.
#pragma once

#include <string>

namespace lapo::testing {

// One lap of course 1 clockwise round the island, from the car just after a crossing, without
// a crash: 682 frames in the start gear.
inline const std::string kLapOfCourseOne =
    "key:3\nkey:3\nidle:78\nkey:3\nkey:3\nidle:259\nkey:3\nkey:3\nidle:78\nkey:3\nkey:3\nidle:56\n";

// From the player select: the player of `slot`, course 1, "s", three laps, and a key on the
// results screen that starts the game again. The race's total is 10551 ticks.
inline std::string raceOfCourseOne(int slot) {
  return "key:" + std::to_string(slot) + "\nkey:1\nkey:s\nidle:268\n" + kLapOfCourseOne +
         "idle:203\n" + kLapOfCourseOne + "idle:203\n" + kLapOfCourseOne + "key:x\n";
}

// The race's total as the records file holds it: ticks / 100 in single precision, widened.
inline const double kCourseOneTotal = static_cast<double>(10551.0F / 100.0F);

}  // namespace lapo::testing
