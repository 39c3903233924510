// The race loop: the start, the frame order, the gears, the crossing count and the three ends.
#include "race/race_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "race/race_fixture.h"
#include "race/race_setup.h"

namespace lapo {
namespace {

using testing::RaceTest;

// The race as the drive screen hands it over: the gate drawn, the car at (31, 31) heading
// right, in the gear the race start sets (Low's cost with the start wait).
class RaceLoopTest : public RaceTest {
 protected:
  RaceLoopTest() {
    drawStartGate(game);
    placeCar(31, 31, 3);
    game.state.frameDelay = 300;
    game.state.gearCost = 4;
  }

  // The car reaches x 159, where its probe reads the line, after 64 frames.
  static constexpr int kFramesToTheLine = 65;
};

TEST_F(RaceLoopTest, StartsWithTheQuitHintAndQRestartsBeforeTheStep) {
  game.state.frameDelay = 500;
  game.state.gearCost = 0;
  queueKeys({"q"});
  EXPECT_EQ(runRace(game, images), Outcome::kRestart);

  EXPECT_EQ(textAt(23, 5, 29), "Quit ( Q )                   ");
  EXPECT_EQ(textColourAt(23, 5), 2);
  EXPECT_EQ(screen.machine().text.colour(), 7);
  EXPECT_EQ(game.state.frameDelay, 300);
  EXPECT_EQ(game.state.gearCost, 4);
  EXPECT_EQ(game.state.keyPressed, "q");
  EXPECT_EQ(game.state.clockTicks, 0);
  EXPECT_EQ(game.state.carX, 31);
  EXPECT_TRUE(carDrawnAt(31, 31, 3));
}

TEST_F(RaceLoopTest, AFrameWithoutAKeyStepsOnceForFiveTicks) {
  queueKeys({"", "q"});
  runRace(game, images);
  EXPECT_EQ(game.state.clockTicks, 5);
  EXPECT_EQ(game.state.carX, 33);
  EXPECT_EQ(game.state.keyPressed, "q");
}

TEST_F(RaceLoopTest, UpperCaseKeysAreIgnored) {
  queueKeys({"Q", "S", "G", "q"});
  EXPECT_EQ(runRace(game, images), Outcome::kRestart);
  EXPECT_EQ(game.state.clockTicks, 15);
  EXPECT_EQ(game.state.carX, 37);
  EXPECT_EQ(game.state.frameDelay, 300);
}

struct TurnFrameCase {
  const char* key;
  int direction;
  int x, y;
};

const TurnFrameCase kTurnFrameCases[] = {
    {"1", 2, 35, 27},  // turn to 2 at (33, 29), then the probed step
    {"3", 4, 35, 35},  // turn to 4 at (33, 33), then the probed step
};

void PrintTo(const TurnFrameCase& c, std::ostream* os) {
  *os << "key " << c.key;
}

class TurnFrameTest : public RaceLoopTest, public ::testing::WithParamInterface<TurnFrameCase> {};

TEST_P(TurnFrameTest, MakesTheTurnStepAndTheProbedStep) {
  const TurnFrameCase& c = GetParam();
  queueKeys({c.key, "q"});
  runRace(game, images);
  EXPECT_EQ(game.state.Direction, c.direction);
  EXPECT_EQ(game.state.carX, c.x);
  EXPECT_EQ(game.state.carY, c.y);
  EXPECT_EQ(game.state.clockTicks, 5);  // a turn costs nothing
  EXPECT_TRUE(carDrawnAt(c.x, c.y, c.direction));
}

INSTANTIATE_TEST_SUITE_P(TurnKeys, TurnFrameTest, ::testing::ValuesIn(kTurnFrameCases),
                         [](const ::testing::TestParamInfo<TurnFrameCase>& param) {
                           return std::string("Key_") + param.param.key;
                         });

struct GearCase {
  const char* key;
  float frameDelay;
  float gearCost;
};

const GearCase kGearCases[] = {
    {"s", 400, 4}, {"d", 250, 3}, {"f", 100, 2}, {"g", 10, 1}, {"x", 300, 4},
};

void PrintTo(const GearCase& c, std::ostream* os) {
  *os << "key " << c.key;
}

class GearKeyTest : public RaceLoopTest, public ::testing::WithParamInterface<GearCase> {};

TEST_P(GearKeyTest, TakesEffectInTheFrameItArrives) {
  const GearCase& c = GetParam();
  queueKeys({"", c.key, "", "q"});
  runRace(game, images);

  EXPECT_EQ(game.state.frameDelay, c.frameDelay);
  EXPECT_EQ(game.state.gearCost, c.gearCost);
  // A frame costs its step's tick and the gear's cost: 5 for the first, then 1 + cost twice.
  EXPECT_EQ(game.state.clockTicks, 5 + 2 * (1 + c.gearCost));
  ASSERT_EQ(host.pollNanos.size(), 4u);
  const auto frame = [&](std::size_t i) { return host.pollNanos[i + 1] - host.pollNanos[i]; };
  // The frames draw the same; only their waits differ, and the key's own frame waits as long
  // as the next one.
  EXPECT_EQ(frame(1), frame(2));
  EXPECT_EQ(frame(1) - frame(0),
            static_cast<std::int64_t>(c.frameDelay - 300) * screen.costs().iteration);
}

INSTANTIATE_TEST_SUITE_P(Gears, GearKeyTest, ::testing::ValuesIn(kGearCases),
                         [](const ::testing::TestParamInfo<GearCase>& param) {
                           return std::string("Key_") + param.param.key;
                         });

TEST_F(RaceLoopTest, TheFirstCrossingPrintsItsCountAndNoLapTime) {
  queueIdlePolls(kFramesToTheLine);
  queueKeys({"q"});
  EXPECT_EQ(runRace(game, images), Outcome::kRestart);

  EXPECT_EQ(game.state.lineCrossings, 1);
  EXPECT_EQ(game.state.clockTicks, kFramesToTheLine * 5);
  EXPECT_EQ(game.state.carX, 161);
  EXPECT_EQ(textAt(19, 55, 6), " 1 周 ");
  EXPECT_EQ(textAt(19, 61, 20), std::string(20, ' '));
  for (const int row : {18, 20, 21, 22}) EXPECT_EQ(textAt(row, 41, 40), std::string(40, ' '));
  EXPECT_EQ(game.state.lapSumTicks, 0);
}

TEST_F(RaceLoopTest, TheCountIsPrintedInEveryFrameOnItsRow) {
  game.state.lineCrossings = 2;
  queueKeys({"", "q"});
  runRace(game, images);
  EXPECT_EQ(textAt(20, 55, 6), " 2 周 ");
  EXPECT_EQ(screen.machine().text.row(), 21);  // the count ends its line
}

TEST_F(RaceLoopTest, NoCountIsPrintedBeforeTheFirstCrossing) {
  queueIdlePolls(3);
  queueKeys({"q"});
  runRace(game, images);
  for (int row = 18; row <= 22; ++row) EXPECT_EQ(textAt(row, 41, 40), std::string(40, ' '));
}

TEST_F(RaceLoopTest, TheFourthCrossingEndsTheRaceAtOnce) {
  game.state.lineCrossings = 3;
  game.state.lapSumTicks = 21;
  queueIdlePolls(kFramesToTheLine + 5);
  queueKeys({"q"});  // never reached
  EXPECT_EQ(runRace(game, images), Outcome::kFinished);

  EXPECT_TRUE(raceDrivenToTheEnd(game.state));
  EXPECT_EQ(game.state.lineCrossings, 4);
  // 64 whole frames, then the step of the 65th: no frame wait after it.
  EXPECT_EQ(game.state.clockTicks, 64 * 5 + 1);
  EXPECT_EQ(game.state.lapSumTicks, 321);
  EXPECT_EQ(textAt(21, 55, 16), " 3 周   3.00 sec");
  EXPECT_EQ(textAt(22, 41, 40), std::string(40, ' '));  // the count 4 is never printed
  EXPECT_EQ(game.state.carX, 159);
  EXPECT_TRUE(carDrawnAt(159, 31, 3));
  EXPECT_EQ(host.pollNanos.size(), static_cast<std::size_t>(kFramesToTheLine));
}

TEST_F(RaceLoopTest, ACountOfMinusOneEndsTheRaceUncompleted) {
  // Heading left with a colour-4 pixel ahead: the count falls from 0 to -1.
  screen.drawImage(31, 31, images.carImage[3]);
  placeCar(301, 101, 7);
  plot(298, 106, 4);
  queueKeys({"", "q"});
  EXPECT_EQ(runRace(game, images), Outcome::kFinished);

  EXPECT_FALSE(raceDrivenToTheEnd(game.state));
  EXPECT_EQ(game.state.lineCrossings, -1);
  EXPECT_EQ(game.state.clockTicks, 1);
  EXPECT_TRUE(carDrawnAt(301, 101, 7));
}

}  // namespace
}  // namespace lapo
