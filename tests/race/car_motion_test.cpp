// The car's probed steps, crashes, turns and the lap times taken at the start line.
#include "race/car_motion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "race/race_fixture.h"
#include "race/race_setup.h"

namespace lapo {
namespace {

using testing::RaceTest;

constexpr int kX = 301;  // an odd place in the open field, as every car position is
constexpr int kY = 101;

struct StepCase {
  int heading;
  int colour;  // put at the probe point
  int probeX, probeY;
  int x, y, direction;  // where the car stands after the step, and its heading
  float ticks;
  int beeps;
  float crossings;
  bool raceEnded;
};

// Worked by hand from (301, 101). A crash turns 1->4, 2->5, 3->6, 4->7, 5->8, 6->1, 7->2, 8->3
// and makes one step in the new heading.
const StepCase kStepCases[] = {
    {1, 0, 306, 98, 301, 99, 1, 1, 0, 0, false},
    {1, 4, 306, 98, 301, 99, 1, 1, 0, 0, false},
    {1, 2, 306, 98, 303, 103, 4, 201, 1, 0, false},
    {2, 0, 314, 98, 303, 99, 2, 1, 0, 0, false},
    {2, 4, 314, 98, 303, 99, 2, 1, 0, 0, false},
    {2, 2, 314, 98, 301, 103, 5, 201, 1, 0, false},
    {3, 0, 313, 106, 303, 101, 3, 1, 0, 0, false},
    {3, 4, 313, 106, 303, 101, 3, 1, 0, 1, false},
    {3, 2, 313, 106, 303, 101, 3, 1, 0, 0, false},
    {3, 7, 313, 106, 299, 103, 6, 201, 1, 0, false},
    {4, 0, 314, 114, 303, 103, 4, 1, 0, 0, false},
    {4, 4, 314, 114, 303, 103, 4, 1, 0, 0, false},
    {4, 2, 314, 114, 299, 101, 7, 201, 1, 0, false},
    {5, 0, 306, 114, 301, 103, 5, 1, 0, 0, false},
    {5, 4, 306, 114, 301, 103, 5, 1, 0, 0, false},
    {5, 2, 306, 114, 299, 99, 8, 201, 1, 0, false},
    {6, 0, 298, 114, 299, 103, 6, 1, 0, 0, false},
    {6, 4, 298, 114, 299, 103, 6, 1, 0, 0, false},
    {6, 2, 298, 114, 301, 99, 1, 201, 1, 0, false},
    {7, 0, 298, 106, 299, 101, 7, 1, 0, 0, false},
    // The count falls to -1: the race is over and the car stays where it stood.
    {7, 4, 298, 106, 301, 101, 7, 1, 0, -1, true},
    {7, 2, 298, 106, 303, 99, 2, 201, 1, 0, false},
    {8, 0, 298, 98, 299, 99, 8, 1, 0, 0, false},
    {8, 4, 298, 98, 299, 99, 8, 1, 0, 0, false},
    {8, 2, 298, 98, 303, 101, 3, 201, 1, 0, false},
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "heading " << c.heading << " on colour " << c.colour;
}

class StepTest : public RaceTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, MovesOrCrashesByTheColourAhead) {
  const StepCase& c = GetParam();
  placeCar(kX, kY, c.heading);
  plot(c.probeX, c.probeY, c.colour);

  EXPECT_EQ(stepCar(game, images), c.raceEnded);

  EXPECT_EQ(game.state.probeColour, c.colour);
  EXPECT_EQ(game.state.carX, c.x);
  EXPECT_EQ(game.state.carY, c.y);
  EXPECT_EQ(game.state.Direction, c.direction);
  EXPECT_EQ(game.state.clockTicks, c.ticks);
  EXPECT_EQ(host.beeps, c.beeps);
  EXPECT_EQ(game.state.lineCrossings, c.crossings);
  // One car image on the plane, the old one removed, and the probe pixel untouched.
  EXPECT_TRUE(carDrawnAt(c.x, c.y, c.direction));
  EXPECT_EQ(setPixelCount(), 100 + (c.colour != 0 ? 1 : 0));
  EXPECT_EQ(pixel(c.probeX, c.probeY), c.colour);
}

INSTANTIATE_TEST_SUITE_P(EveryHeading, StepTest, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& param) {
                           return "Heading" + std::to_string(param.param.heading) + "Colour" +
                                  std::to_string(param.param.colour);
                         });

TEST_F(RaceTest, TheBounceStepIsNotProbedAndCountsNoCrossing) {
  // Heading 8 crashes into heading 3 with the line ahead of both places: the bounce step reads
  // nothing, so no crossing is counted.
  placeCar(kX, kY, 8);
  plot(298, 98, 7);
  plot(313, 106, 4);
  plot(315, 106, 4);
  EXPECT_FALSE(stepCar(game, images));
  EXPECT_EQ(game.state.Direction, 3);
  EXPECT_EQ(game.state.carX, 303);
  EXPECT_EQ(game.state.carY, 101);
  EXPECT_EQ(game.state.lineCrossings, 0);
  EXPECT_EQ(game.state.probeColour, 7);
  EXPECT_EQ(game.state.clockTicks, 201);
}

TEST_F(RaceTest, TheNextProbedStepProbesFromTheBouncedPlace) {
  // Crash from heading 1 into heading 4 at (303, 103); its probe is then (316, 116).
  placeCar(kX, kY, 1);
  plot(306, 98, 6);
  plot(316, 116, 7);
  stepCar(game, images);
  stepCar(game, images);
  EXPECT_EQ(game.state.Direction, 7);
  EXPECT_EQ(game.state.carX, 301);
  EXPECT_EQ(game.state.carY, 103);
  EXPECT_EQ(game.state.clockTicks, 402);
  EXPECT_EQ(host.beeps, 2);
}

struct TurnCase {
  int from;
  bool left;
  int to;
  int x, y;
  int wallX, wallY;  // the probe point of the new heading from the old place
};

const TurnCase kTurnCases[] = {
    {1, true, 8, 299, 99, 298, 98},     // 1 - 1 gives 8
    {8, false, 1, 301, 99, 306, 98},    // 8 + 1 gives 1
    {3, true, 2, 303, 99, 314, 98},     //
    {3, false, 4, 303, 103, 314, 114},  //
    {7, true, 6, 299, 103, 298, 114},   //
    {5, false, 6, 299, 103, 298, 114},  //
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << (c.left ? "left from " : "right from ") << c.from;
}

class TurnTest : public RaceTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TurnsAndStepsWithoutAProbe) {
  const TurnCase& c = GetParam();
  placeCar(kX, kY, c.from);
  plot(c.wallX, c.wallY, 7);  // a wall where a probe would look: the turn step ignores it

  if (c.left) {
    turnLeft(game, images);
  } else {
    turnRight(game, images);
  }

  EXPECT_EQ(game.state.Direction, c.to);
  EXPECT_EQ(game.state.carX, c.x);
  EXPECT_EQ(game.state.carY, c.y);
  EXPECT_EQ(game.state.clockTicks, 0);
  EXPECT_EQ(game.state.probeColour, 0);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_TRUE(carDrawnAt(c.x, c.y, c.to));
  EXPECT_EQ(setPixelCount(), 101);
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnTest, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& param) {
                           return std::string(param.param.left ? "Left" : "Right") +
                                  std::to_string(param.param.from) + "To" +
                                  std::to_string(param.param.to);
                         });

TEST_F(RaceTest, LapTimeIsPrintedBesideItsCount) {
  game.state.clockTicks = 4567;
  game.state.lapSumTicks = 1234;
  game.state.lineCrossings = 3;
  recordLapTime(game);
  EXPECT_EQ(game.state.lapTicks, 3333);
  EXPECT_EQ(game.state.lapSumTicks, 4567);
  EXPECT_EQ(textAt(20, 59, 13), "   33.33 sec ");  // column 59 untouched
  EXPECT_EQ(screen.machine().text.row(), 21);
  EXPECT_EQ(screen.machine().text.column(), 1);
}

TEST_F(RaceTest, ALapTooLongForItsFieldTakesTheOverflowForm) {
  game.state.clockTicks = 1234567;
  game.state.lineCrossings = 2;
  recordLapTime(game);
  EXPECT_EQ(textAt(19, 60, 13), "%12345.67 sec");
}

// The gate of every course: line at x 171, red bar at x 175-177.
class GateTest : public RaceTest {
 protected:
  GateTest() { drawStartGate(game); }
};

struct CrossingCase {
  float crossingsBefore;
  float ticksBefore;
  float lapSumBefore;
  bool raceEnded;
  int lapRow;  // 0: no lap time printed
  const char* lapText;
  float lapSumAfter;
};

const CrossingCase kCrossingCases[] = {
    {0, 0, 0, false, 0, "", 0},  // the first crossing only starts lap 1
    {1, 499, 0, false, 19, "   5.00 sec", 500},
    {2, 1234, 500, false, 20, "   7.35 sec", 1235},
    // The fourth crossing: lap 3 is printed and the car stays drawn before the line.
    {3, 1499, 1000, true, 21, "   5.00 sec", 1500},
};

void PrintTo(const CrossingCase& c, std::ostream* os) {
  *os << "crossing " << c.crossingsBefore + 1;
}

class CrossingTest : public GateTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingTest, EachReadingOfTheLineCountsAndTimesFromTheSecondOn) {
  const CrossingCase& c = GetParam();
  placeCar(159, 31, 3);  // the heading-3 probe (171, 36) lies on the line
  game.state.lineCrossings = c.crossingsBefore;
  game.state.clockTicks = c.ticksBefore;
  game.state.lapSumTicks = c.lapSumBefore;

  EXPECT_EQ(stepCar(game, images), c.raceEnded);

  EXPECT_EQ(game.state.lineCrossings, c.crossingsBefore + 1);
  EXPECT_EQ(game.state.lapSumTicks, c.lapSumAfter);
  for (int row = 18; row <= 22; ++row) {
    EXPECT_EQ(textAt(row, 60, 11), row == c.lapRow ? c.lapText : std::string(11, ' ')) << row;
  }
  const int x = c.raceEnded ? 159 : 161;
  EXPECT_EQ(game.state.carX, x);
  EXPECT_TRUE(carDrawnAt(x, 31, 3));
}

INSTANTIATE_TEST_SUITE_P(Crossings, CrossingTest, ::testing::ValuesIn(kCrossingCases),
                         [](const ::testing::TestParamInfo<CrossingCase>& param) {
                           return "Crossing" +
                                  std::to_string(static_cast<int>(param.param.crossingsBefore) + 1);
                         });

TEST_F(GateTest, TheGateIsPassedOnlyByDrivingRight) {
  placeCar(159, 31, 3);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(stepCar(game, images));
  EXPECT_EQ(game.state.carX, 179);
  EXPECT_EQ(game.state.lineCrossings, 1);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(game.state.clockTicks, 10);

  // Back to the left: the probe at x 178 finds nothing, at x 176 the bar, and the car crashes.
  screen.drawImage(179, 31, images.carImage[3]);
  placeCar(181, 31, 7);
  EXPECT_FALSE(stepCar(game, images));
  EXPECT_EQ(game.state.carX, 179);
  EXPECT_FALSE(stepCar(game, images));
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(game.state.Direction, 2);
  EXPECT_EQ(game.state.lineCrossings, 1);
}

TEST_F(GateTest, ACrossingIsCountedAgainAfterBackingOffAndComingAgain) {
  placeCar(159, 31, 3);
  stepCar(game, images);  // the probe reads the line: count 1, car at (161, 31)
  for (int i = 0; i < 4; ++i)
    turnLeft(game, images);  // 2 (163,29), 1 (163,27), 8 (161,25), 7 (159,25)
  EXPECT_EQ(game.state.Direction, 7);
  EXPECT_EQ(game.state.carX, 159);
  EXPECT_EQ(game.state.carY, 25);
  stepCar(game, images);  // (157, 25)
  for (int i = 0; i < 4; ++i)
    turnRight(game, images);  // 8 (155,23), 1 (155,21), 2 (157,19), 3 (159,19)
  EXPECT_EQ(game.state.carX, 159);
  EXPECT_EQ(game.state.carY, 19);
  stepCar(game, images);  // the probe (171, 24) reads the line again

  EXPECT_EQ(game.state.lineCrossings, 2);
  EXPECT_EQ(textAt(19, 60, 11), "   0.03 sec");
  EXPECT_EQ(game.state.lapSumTicks, 3);
  // Driven over by exclusive-or, the line and the bar are whole again.
  for (int y = 21; y <= 61; ++y) {
    ASSERT_EQ(pixel(171, y), 4) << y;
    ASSERT_EQ(pixel(173, y), 0) << y;
    ASSERT_EQ(pixel(176, y), 2) << y;
  }
}

TEST_F(RaceTest, ColourFourLeftOfTheLineCountsDownWithoutEndingTheRace) {
  placeCar(kX, kY, 7);
  plot(298, 106, 4);  // e.g. a colour-4 pixel inside an obstacle
  game.state.lineCrossings = 2;
  EXPECT_FALSE(stepCar(game, images));
  EXPECT_EQ(game.state.lineCrossings, 1);
  EXPECT_EQ(game.state.carX, 299);
}

}  // namespace
}  // namespace lapo
