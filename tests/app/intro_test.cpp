// The start-up show: the screen the image build and the intro leave for the race, and how long
// the player watches each part of it on the modelled clock.
#include "app/intro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "app/game_flow.h"
#include "images/picture_checks.h"
#include "support/game_parts.h"
#include "support/headless.h"

namespace lapo {
namespace {

using testing::drawnCar;
using testing::drawnObstacleA;
using testing::drawnObstacleB;
using testing::GameParts;
using testing::Grid;

// The car facing right and the block, drawn as characters, padded to 15 x 15.
const char* const kCarFacingRight[] = {
    "..........", "444.......", "......444.", "722..22...", "7222222222",
    "7222222222", "722..22...", "......444.", "444.......", "..........",
};
const char* const kBlock[] = {
    "7777777777", "7888888188", "7888811888", "7881111888", "7888811111",
    "7888811188", "7881118888", "7818888888", "7888888888", "7777777777",
};

int drawn(const char* const (&picture)[10], int x, int y) {
  if (x >= 10 || y >= 10) return 0;
  const char pixel = picture[y][x];
  return pixel == '.' ? 0 : pixel - '0';
}

class PlaneDump {
 public:
  explicit PlaneDump(std::vector<std::uint8_t> pixels) : pixels_(std::move(pixels)) {}
  int at(int x, int y) const { return pixels_.at(static_cast<std::size_t>(y * 640 + x)); }
  Grid square(int left, int top, int size) const {
    Grid grid(static_cast<std::size_t>(size), std::vector<int>(static_cast<std::size_t>(size)));
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) grid[y][x] = at(left + x, top + y);
    }
    return grid;
  }

 private:
  std::vector<std::uint8_t> pixels_;
};

class StartUpScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing::ScratchDir;
    run_ = new testing::HeadlessRun(testing::runHeadless("dump:start\nkey:q\n", dir_->path()));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete dir_;
  }
  static const testing::HeadlessRun& run() { return *run_; }
  static PlaneDump plane() { return PlaneDump(run_->plane("start")); }

 private:
  static testing::ScratchDir* dir_;
  static testing::HeadlessRun* run_;
};

testing::ScratchDir* StartUpScreen::dir_ = nullptr;
testing::HeadlessRun* StartUpScreen::run_ = nullptr;

TEST_F(StartUpScreen, CarFacesRightAtItsStartAndTheBandIsOtherwiseClear) {
  ASSERT_EQ(run().status, 0) << run().stderrText;
  ASSERT_EQ(run().json("start")["screen"], "select");
  const PlaneDump start = plane();
  for (int y = 31; y <= 45; ++y) {
    for (int x = 30; x <= 565; ++x) {
      const bool onCar = x >= 31 && x <= 45;
      const int expected = onCar ? drawn(kCarFacingRight, x - 31, y - 31) : 0;
      ASSERT_EQ(start.at(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(StartUpScreen, TopWallRowRunsFrom11To611) {
  const PlaneDump start = plane();
  for (int y = 11; y <= 25; ++y) {
    for (int x = 11; x <= 638; ++x) {
      const int expected = x <= 620 ? drawn(kBlock, (x - 11) % 10, y - 11) : 0;
      ASSERT_EQ(start.at(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(StartUpScreen, BothObstaclesWaitWhereTheyWereCaptured) {
  const PlaneDump start = plane();
  EXPECT_EQ(start.square(611, 231, 24), drawnObstacleB());
  EXPECT_EQ(start.square(581, 231, 24), drawnObstacleA());
  // The two green pixels of obstacleA's wheel row and obstacleB's green stripe.
  EXPECT_EQ(start.at(581 + 5, 231 + 18), 4);
  EXPECT_EQ(start.at(581 + 17, 231 + 18), 4);
  EXPECT_EQ(start.at(611 + 10, 231 + 18), 4);
  EXPECT_EQ(start.at(611 + 8, 231 + 19), 4);
}

TEST_F(StartUpScreen, ClockHasNotStartedAndTheShowLastsThreeToEightSeconds) {
  const auto start = run().json("start");
  EXPECT_EQ(start["state"]["clockTicks"], 0);
  const double micros = start["modelMicros"].get<double>();
  EXPECT_GE(micros, 3e6);
  EXPECT_LE(micros, 8e6);
}

// One game on a FakeHost that notes, at every display frame, the modelled time, which car
// heading stands complete at the start position, and where the car facing right is in the band.
struct ShowWatch {
  struct Frame {
    std::int64_t nanos;  // when the frame was due
    int heading;         // 0: none complete at (31,31)
    int carX;            // left edge of the picture on the band's middle row, -1 if none
  };

  ShowWatch() : screen(host), game(screen) {
    for (int k = 1; k <= 8; ++k) cars[k] = drawnCar(k);
    host.onFrame = [this](const Machine& machine) { note(machine); };
  }

  void note(const Machine& machine) {
    const Grid square = testing::planeSquare(machine.plane, 31, 31, 15);
    int heading = 0;
    for (int k = 1; k <= 8; ++k) {
      if (square == cars[k]) heading = k;
    }
    int carX = -1;
    for (int x = 30; x <= 565 && carX < 0; ++x) {
      if (machine.plane.pixel(x, 35) != 0) carX = x;
    }
    // A long charge (a busy wait) passes several deadlines at once; each frame counts at its
    // own deadline.
    const std::int64_t due = machine.clock.lastFrameDeadline();
    frames.push_back({due, heading, carX});
  }

  testing::FrameWatcher host;
  ScreenServices screen;
  GameParts parts;
  ImageBank& images = parts.images;
  Game game;
  Grid cars[9];
  std::vector<Frame> frames;
};

struct HeadingRun {
  int heading;
  int frames;
};

// The headings shown complete, in the order shown, each with the frames it stood.
std::vector<HeadingRun> headingRuns(const std::vector<ShowWatch::Frame>& frames) {
  std::vector<HeadingRun> runs;
  for (const ShowWatch::Frame& frame : frames) {
    if (frame.heading == 0) continue;
    if (!runs.empty() && runs.back().heading == frame.heading) {
      ++runs.back().frames;
    } else {
      runs.push_back({frame.heading, 1});
    }
  }
  return runs;
}

double seconds(std::int64_t nanos) {
  return static_cast<double>(nanos) / 1e9;
}

TEST(StartUpShow, EveryHeadingOfTheBuildAndTheTurnStandsForAtLeastOneFrame) {
  ShowWatch watch;
  startUp(watch.game, watch.images);
  const std::vector<HeadingRun> runs = headingRuns(watch.frames);
  const int expectedOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3};
  ASSERT_GE(runs.size(), std::size(expectedOrder));
  int shortest = 1000;
  for (std::size_t i = 0; i < std::size(expectedOrder); ++i) {
    EXPECT_EQ(runs[i].heading, expectedOrder[i]) << "shown as number " << i;
    EXPECT_GE(runs[i].frames, 1);
    shortest = std::min(shortest, runs[i].frames);
  }
  std::cout << "shortest heading on screen: " << shortest << " display frames\n";
}

TEST(StartUpShow, ShowAndSlideLastAsLongAsThePlayerCanWatchThem) {
  ShowWatch watch;
  startUp(watch.game, watch.images);
  const std::int64_t show = watch.screen.machine().clock.nanos();
  EXPECT_GE(show, 3 * kNanosPerSecond);
  EXPECT_LE(show, 8 * kNanosPerSecond);

  // The slide: from the last frame with the car facing right still at 31 to the first with it
  // at 550.
  std::optional<std::int64_t> leaves;
  std::optional<std::int64_t> arrives;
  for (const ShowWatch::Frame& frame : watch.frames) {
    if (frame.heading == 3 && frame.carX == 31 && !arrives) leaves = frame.nanos;
    if (frame.carX == 550 && !arrives) arrives = frame.nanos;
  }
  ASSERT_TRUE(leaves && arrives);
  const std::int64_t slide = *arrives - *leaves;
  EXPECT_GE(slide, 2 * kNanosPerSecond);
  EXPECT_LE(slide, 5 * kNanosPerSecond);

  // Between, the car moves right steadily and never jumps back. A frame that falls between
  // a step's fill and its draw shows the band empty, as on the old machine.
  int lastX = 31;
  int withCar = 0;
  int empty = 0;
  for (const ShowWatch::Frame& frame : watch.frames) {
    if (frame.nanos <= *leaves || frame.nanos > *arrives) continue;
    if (frame.carX < 0) {
      ++empty;
      continue;
    }
    ++withCar;
    EXPECT_GE(frame.carX, lastX);
    EXPECT_LE(frame.carX - lastX, 8) << "the slide jumps at " << seconds(frame.nanos) << " s";
    lastX = frame.carX;
  }
  EXPECT_GT(withCar, 3 * empty);
  std::cout << "start-up show " << seconds(show) << " s, slide " << seconds(slide) << " s ("
            << withCar << " frames with the car, " << empty << " between fill and draw), "
            << watch.host.frames << " display frames in all\n";
}

TEST(Intro, LeavesTheCarWhereTheRaceRemovesItAndTheClockAtZero) {
  testing::GameOnFakeHost g;
  startUp(g.game, g.images);
  EXPECT_EQ(g.game.state.clockTicks, 0);
  EXPECT_EQ(g.game.state.Direction, 3);
  EXPECT_EQ(g.game.state.frameDelay, 500);
  EXPECT_EQ(testing::planeSquare(g.plane(), 31, 31, 15), drawnCar(3));
  g.screen.drawImage(31, 31, g.images.carImage[3]);
  EXPECT_EQ(testing::planeSquare(g.plane(), 31, 31, 15), Grid(15, std::vector<int>(15, 0)));
}

TEST(Intro, PausesFifteenThousandIterationsAndWaitsThreeFramesWithoutTicking) {
  // With only the iterations costing, the intro's time is its three frame waits and the pause.
  testing::GameOnFakeHost g(testing::onlyCost(&ServiceCosts::iteration, 1));
  g.game.state.frameDelay = 500;
  g.game.state.gearCost = 0;
  buildImageBank(g.game.services, g.game.state, g.images);
  const std::int64_t afterBuild = g.nanos();
  playIntro(g.game, g.images);
  EXPECT_EQ(g.nanos() - afterBuild, 3 * 500 + 15000);
  EXPECT_EQ(g.game.state.clockTicks, 0);
}

TEST(Intro, DrawsSixtyBlocksElevenCarsAndAFillPerSlideStep) {
  testing::GameOnFakeHost g(testing::onlyCost(&ServiceCosts::imageDraw, 1));
  buildImageBank(g.game.services, g.game.state, g.images);
  playIntro(g.game, g.images);
  // 60 blocks, the build's car, 5 turn draws, 520 slide steps, the two at the end.
  EXPECT_EQ(g.nanos(), 60 + 1 + 5 + 520 + 2);

  testing::GameOnFakeHost fills(testing::onlyCost(&ServiceCosts::linePixel, 1));
  buildImageBank(fills.game.services, fills.game.state, fills.images);
  playIntro(fills.game, fills.images);
  EXPECT_EQ(fills.nanos(), 520 * 17 * 15);
}

}  // namespace
}  // namespace lapo
