// The numbers of the race, each once: the race clock, the courses, the start line and its
// crossings, the colours the car's probe tells apart, and the gears.
#pragma once

#include <array>
#include <string_view>

#include "game/controls.h"
#include "game/timed_race.h"

namespace lapo {

// The race clock counts ticks, 100 a second.
inline constexpr float kTicksPerSecond = 100;
inline constexpr float kStepTicks = 1;     // every step of the car
inline constexpr float kCrashTicks = 200;  // the penalty of a crash
// How the race prints a lap's seconds, and the results screen the total.
inline constexpr std::string_view kLapTimeField = "####.##";
inline constexpr std::string_view kResultTimeField = "#####.##";

// The courses the records keep a best time of are timed; the one after them, the last, is the
// practice course, which keeps none.
inline constexpr int kPracticeCourse = kTimedCourses + 1;

// The line count: the first crossing only starts lap 1, the fourth ends the race; backing over
// the line before the first takes it to -1, which ends the race too.
inline constexpr float kFirstTimedCrossing = 2;
inline constexpr float kFinishingCrossing = kTimedLaps + 1;
inline constexpr float kBackedOverLine = -1;

// Colour numbers that the probe tells apart.
inline constexpr int kBackgroundColour = 0;
inline constexpr int kRedBarColour = 2;  // the bar beside the start line
inline constexpr int kStartLineColour = 4;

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
    {keysOf(Action::kLowGear), 400, 4},
    {keysOf(Action::kSecondGear), 250, 3},
    {keysOf(Action::kThirdGear), 100, 2},
    {keysOf(Action::kTopGear), 10, 1},
}};

}  // namespace lapo
