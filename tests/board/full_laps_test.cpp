// The board's full laps: the checkpoints of each timed course tell a race driven round the course
// from one whose crossings were made some other way, though every race here checks all the same.
#include "board/full_laps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/ghost_check.h"
#include "board/board_ghosts.h"
#include "race/race_rules.h"
#include "roster/ghost_file.h"

namespace lapo {
namespace {

// The race keys below, one a poll, '.' for none. In Top every frame costs 2 ticks; a key "1" or
// "3" turns the car with one step of its own before the frame's step, so a car that turns every
// frame goes 4 pixels a frame.

// From a crossing (the car just past the line at x 161, heading right): one step, four right
// turns, one step, four right turns. The car goes round clockwise with the line inside its
// circle (its probe jumps the red bar and the line) and reads the line again 10 frames on: a
// lap of 0.20 seconds.
constexpr char kCircleOnTheLine[] = ".3333.3333";

std::string repeated(std::string_view keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

// From the start gate: Top, then eight zigzags right along the top lane, the line read in the
// 33rd frame (0.85 seconds), then three circles on it.
const std::string kCirclingRace = "g" + repeated("3113", 8) + repeated(kCircleOnTheLine, 3);

// Course 2 from a crossing: zigzags round the wall with the car's corner over both ends of the
// wall (only its probe must stay clear): 2.32 seconds, the quickest way round.
constexpr char kQuickLapOfCourse2[] =
    ".3131311331133131131.33131311313.31313331331313131313131313131313133131313131313"
    "13131313113313..33.31313131313131313";
// Course 2 from a crossing, the wrong way round: back left over the line without reading it,
// down past the wall's left end, right under it, up past its right end, left along the top lane
// and back over the line, then across it heading right: 2.52 seconds.
constexpr char kWrongWayRoundCourse2[] =
    ".3333133.11313311331131..11.131313131313131313.131131331133113131313131313311313"
    "1..11.1313131313131313113131313133131131.33333";
// Course 3 from a crossing, in "f": round the course past every checkpoint and up past the
// wall's left end, then back down to the obstacle at the left of the upper row, whose pixels of
// the line's colour the probe reads heading right: the fourth crossing, there (7.53 seconds).
constexpr char kRoundCourse3ToAnObstacle[] =
    ".3131311331133131131313131331313131311313131313133131311331131331311331311331311"
    "33113311331313.31313131313133131313131331313133131131331311331313131311331313131"
    "311331131313311331133131313131313131313113313131311313313131311313313131113.3131"
    "3131.311.11";

const std::string& goldenGhost(int course) {
  const testing::GoldenGhosts& ghosts = testing::goldenGhosts();
  return course == 1 ? ghosts.alice : course == 2 ? ghosts.bob : ghosts.carol;
}

GhostRecord decoded(const std::string& bytes) {
  std::string why;
  const std::optional<GhostRecord> ghost = decodeGhost(bytes, why);
  if (!ghost) throw std::runtime_error("a golden ghost does not read: " + why);
  return *ghost;
}

// The steps of the course's golden race, as the board's check gives them.
GhostTrack goldenTrack(int course) {
  GhostCheck check = checkGhostBytes(goldenGhost(course));
  if (!check.checked) throw std::runtime_error("a golden ghost does not check: " + check.why);
  return check.track;
}

// The first step of `track` at which the count is `count`.
std::size_t firstStepAt(const GhostTrack& track, int count) {
  const auto at = std::find_if(track.begin(), track.end(),
                               [count](const GhostStep& s) { return s.lineCrossings == count; });
  return static_cast<std::size_t>(at - track.begin());
}

// A race on `course`: the first `goldenLaps` laps of its golden race (none: from the start gate),
// then `keys`, which drive the laps `laps` (ticks) after them.
struct Race {
  const char* name;
  int course;
  int goldenLaps;
  std::string keys;
  std::vector<float> laps;
  bool full;
};

GhostRecord ghostOf(const Race& race) {
  GhostRecord ghost = decoded(goldenGhost(race.course));
  if (race.goldenLaps == kTimedLaps) return ghost;
  // The step at which count k is first reached comes after poll k - 1's frame: the polls before
  // it lead up to the crossing that starts the race's own keys.
  const std::size_t polls =
      race.goldenLaps == 0 ? 0 : firstStepAt(goldenTrack(race.course), race.goldenLaps + 1);
  ghost.polls.resize(polls);
  for (const char key : race.keys) ghost.polls += key == '.' ? kNoKeyPoll : key;
  for (std::size_t lap = static_cast<std::size_t>(race.goldenLaps); lap < ghost.lapTicks.size();
       ++lap) {
    ghost.lapTicks[lap] = race.laps[lap - static_cast<std::size_t>(race.goldenLaps)];
  }
  ghost.totalTicks = std::accumulate(ghost.lapTicks.begin(), ghost.lapTicks.end(), 0.0F);
  return ghost;
}

TEST(FullLaps, OnlyRacesDrivenRoundTheCourseThreeTimesDriveFullLaps) {
  const Race races[] = {
      {"the golden race of course 1", 1, 3, "", {}, true},
      {"the golden race of course 2", 2, 3, "", {}, true},
      {"the golden race of course 3", 3, 3, "", {}, true},
      {"course 2, the third lap the quickest way round", 2, 2, kQuickLapOfCourse2, {232}, true},
      {"course 1, circling on the start line from the first crossing",
       1,
       0,
       kCirclingRace,
       {85, 20, 20},
       false},
      {"course 3, circling on the start line from the first crossing",
       3,
       0,
       kCirclingRace,
       {85, 20, 20},
       false},
      {"course 1, two laps round, the third circling on the line",
       1,
       2,
       kCircleOnTheLine,
       {20},
       false},
      {"course 2, the third lap the wrong way round", 2, 2, kWrongWayRoundCourse2, {252}, false},
      {"course 3, the third lap round but counted at an obstacle",
       3,
       2,
       kRoundCourse3ToAnObstacle,
       {753},
       false},
  };
  for (const Race& race : races) {
    const GhostCheck check = checkGhost(ghostOf(race));
    ASSERT_TRUE(check.checked) << race.name << ": " << check.why;
    EXPECT_EQ(drivesFullLaps(race.course, check.track), race.full) << race.name;
  }
}

TEST(FullLaps, ACarCirclingOnTheStartLinePassesNoCheckpoint) {
  for (int course = 1; course <= kTimedCourses; ++course) {
    const GhostCheck check =
        checkGhost(ghostOf({"", course, 0, kCirclingRace, {85, 20, 20}, false}));
    ASSERT_TRUE(check.checked) << course << ": " << check.why;
    for (const GhostStep& step : check.track) {
      for (const Checkpoint& checkpoint : checkpointsOf(course)) {
        EXPECT_FALSE(checkpoint.holds(step)) << course << ": " << step.carX << "," << step.carY;
      }
    }
  }
}

TEST(FullLaps, NoCheckpointHoldsAPlaceTheStartLineIsReadFrom) {
  // Heading right the probe reads (carX + 12, carY + 5), and the step goes 2 pixels on; the line
  // is x 171 from y 21 to 61, and the car starts at (31, 31).
  for (int course = 1; course <= kTimedCourses; ++course) {
    const auto checkpoints = checkpointsOf(course);
    EXPECT_GE(checkpoints.size(), 3U) << course;
    for (const Checkpoint& checkpoint : checkpoints) {
      EXPECT_FALSE(checkpoint.holds({0, 31, 31, 3})) << course;
      for (int y = 21 - 5; y <= 61 - 5; ++y) {
        EXPECT_FALSE(checkpoint.holds({0, 171 - 12, y, 3})) << course << ": y " << y;
        EXPECT_FALSE(checkpoint.holds({0, 171 - 12 + 2, y, 3})) << course << ": y " << y;
      }
    }
  }
}

// The golden tracks changed where they show how laps are told: each change keeps the count
// rising at the start line, as the race counts it.
TEST(FullLaps, EveryLapMustPassEveryCheckpoint) {
  for (int course = 1; course <= kTimedCourses; ++course) {
    const GhostTrack golden = goldenTrack(course);
    ASSERT_TRUE(drivesFullLaps(course, golden)) << course;
    const std::size_t lap2 = firstStepAt(golden, 2);
    const std::size_t lap3 = firstStepAt(golden, 3);
    for (const Checkpoint& checkpoint : checkpointsOf(course)) {
      // Lap 2 without its steps in the checkpoint, as if the car had jumped it.
      GhostTrack track(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(lap2));
      for (std::size_t i = lap2; i < golden.size(); ++i) {
        if (i >= lap3 || !checkpoint.holds(golden[i])) track.push_back(golden[i]);
      }
      ASSERT_LT(track.size(), golden.size()) << course;
      EXPECT_FALSE(drivesFullLaps(course, track)) << course << ": " << checkpoint.left;
    }
  }
}

TEST(FullLaps, ACrossingTakenBackAndMadeAgainChangesNothing) {
  // Halfway round lap 2 the count falls to 1 and rises to 2 again, as when the car backs over
  // an obstacle's pixels of the line's colour and drives over them again.
  GhostTrack track = goldenTrack(1);
  const std::size_t middle = (firstStepAt(track, 2) + firstStepAt(track, 3)) / 2;
  track[middle].lineCrossings = 1;
  EXPECT_TRUE(drivesFullLaps(1, track));
}

TEST(FullLaps, ARaceThatIsNotDrivenToItsEndOrNotOnATimedCourseIsNotFull) {
  GhostTrack track = goldenTrack(1);
  EXPECT_FALSE(drivesFullLaps(kPracticeCourse, track));
  EXPECT_FALSE(drivesFullLaps(0, track));
  track.pop_back();  // the fourth crossing
  EXPECT_FALSE(drivesFullLaps(1, track));
  EXPECT_FALSE(drivesFullLaps(1, {}));
}

}  // namespace
}  // namespace lapo
