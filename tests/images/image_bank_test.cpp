// The image bank: what the build plots, in which order and at what cost, what it captures and
// leaves on the screen, and the exclusive-or of every image it makes.
#include "images/image_bank.h"

#include <gtest/gtest.h>

#include "images/picture_checks.h"
#include "support/game_parts.h"

namespace lapo {
namespace {

using testing::drawnBlock;
using testing::drawnCar;
using testing::drawnObstacleA;
using testing::drawnObstacleB;
using testing::GameOnFakeHost;
using testing::GameParts;
using testing::Grid;
using testing::imageGrid;
using testing::planeSquare;

// The build as the start-up runs it: frame waits of 500 iterations that cost no ticks.
void buildAsAtStartUp(Game& game, ImageBank& images) {
  game.state.frameDelay = 500;
  game.state.gearCost = 0;
  buildImageBank(game.services, game.state, images);
}

TEST(ImageBank, CapturesEveryPictureExactly) {
  GameOnFakeHost g;
  buildAsAtStartUp(g.game, g.images);
  const ImageBank& bank = g.images;
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(imageGrid(bank.carImage[static_cast<std::size_t>(k)]), drawnCar(k)) << k;
  }
  EXPECT_EQ(imageGrid(bank.blockImage), drawnBlock());
  EXPECT_EQ(imageGrid(bank.obstacleA), drawnObstacleA());
  EXPECT_EQ(imageGrid(bank.obstacleB), drawnObstacleB());
  EXPECT_EQ(g.game.state.clockTicks, 0);
}

TEST(ImageBank, LeavesFourPicturesOnTheScreen) {
  GameOnFakeHost g;
  buildAsAtStartUp(g.game, g.images);
  EXPECT_EQ(planeSquare(g.plane(), 611, 231, 24), drawnObstacleB());
  EXPECT_EQ(planeSquare(g.plane(), 581, 231, 24), drawnObstacleA());
  EXPECT_EQ(planeSquare(g.plane(), 31, 31, 15), drawnCar(8));
  EXPECT_EQ(planeSquare(g.plane(), 11, 11, 15), drawnBlock());

  // The drive screen takes the two obstacles away again.
  g.screen.drawImage(611, 231, g.images.obstacleB);
  g.screen.drawImage(581, 231, g.images.obstacleA);
  const Grid blank(24, std::vector<int>(24, 0));
  EXPECT_EQ(planeSquare(g.plane(), 611, 231, 24), blank);
  EXPECT_EQ(planeSquare(g.plane(), 581, 231, 24), blank);
}

TEST(ImageBank, PlotsEachNumberOnceCapturesElevenTimesAndWaitsEightFrames) {
  struct Case {
    const char* service;
    std::int64_t ServiceCosts::*cost;
    std::int64_t calls;
  };
  const Case cases[] = {
      {"setPixel", &ServiceCosts::setPixel, 9 * 15 * 15 + 2 * 24 * 24},
      {"capture", &ServiceCosts::capture, 11},
      {"iteration", &ServiceCosts::iteration, 8 * 500},
      {"imageDraw", &ServiceCosts::imageDraw, 0},
      {"lineCall", &ServiceCosts::lineCall, 0},
      {"poll", &ServiceCosts::poll, 0},
  };
  for (const Case& c : cases) {
    GameOnFakeHost g(testing::onlyCost(c.cost, 1));
    buildAsAtStartUp(g.game, g.images);
    EXPECT_EQ(g.nanos(), c.calls) << c.service;
  }
}

struct Change {
  int x, y, colour;
  bool operator==(const Change&) const = default;
};

// The pictures in build order with the place each is plotted.
struct Plot {
  Grid picture;
  int left, top;
};

std::vector<Plot> buildOrder() {
  std::vector<Plot> plots{{drawnObstacleB(), 611, 231}, {drawnObstacleA(), 581, 231}};
  for (int k = 1; k <= 8; ++k) plots.push_back({drawnCar(k), 31, 31});
  plots.push_back({drawnBlock(), 11, 11});
  return plots;
}

TEST(ImageBank, PlotsPixelByPixelRowAfterRowOnTheVisibleScreen) {
  // Every pixel set costs exactly one display frame, so each frame shows one more pixel.
  GameOnFakeHost costs(
      testing::onlyCost(&ServiceCosts::setPixel, kNanosPerSecond / kDisplayFramesPerSecond + 1));
  testing::FrameWatcher watcher;
  ScreenServices screen(watcher, costs.costs);
  GameParts parts;
  Game game(screen);
  GraphicsPlane& plane = screen.machine().plane;
  plane.filledBox(0, 0, 639, 399, 15);  // no picture holds 15, so every first plot shows

  struct Area {
    int left, top, size;
  };
  const Area areas[] = {{581, 231, 54}, {31, 31, 15}, {11, 11, 15}};
  GraphicsPlane seen = plane;
  std::vector<Change> changes;
  int framesWithMoreThanOneChange = 0;
  watcher.onFrame = [&](const Machine& machine) {
    int inThisFrame = 0;
    for (const Area& area : areas) {
      for (int y = area.top; y < area.top + area.size; ++y) {
        for (int x = area.left; x < area.left + area.size; ++x) {
          const int colour = machine.plane.pixel(x, y);
          if (colour == seen.pixel(x, y)) continue;
          changes.push_back({x, y, colour});
          seen.setPixel(x, y, colour);
          ++inThisFrame;
        }
      }
    }
    if (inThisFrame > 1) ++framesWithMoreThanOneChange;
  };
  buildAsAtStartUp(game, parts.images);

  // What the player should see: every picture set pixel by pixel, left to right, top to
  // bottom; a pixel that already holds its colour shows no change.
  GraphicsPlane expected;
  expected.filledBox(0, 0, 639, 399, 15);
  std::vector<Change> expectedChanges;
  for (const Plot& plot : buildOrder()) {
    const int size = static_cast<int>(plot.picture.size());
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int colour = plot.picture[y][x];
        if (expected.pixel(plot.left + x, plot.top + y) == colour) continue;
        expected.setPixel(plot.left + x, plot.top + y, colour);
        expectedChanges.push_back({plot.left + x, plot.top + y, colour});
      }
    }
  }
  EXPECT_EQ(framesWithMoreThanOneChange, 0);
  EXPECT_EQ(watcher.frames, 9 * 225 + 2 * 576);
  ASSERT_EQ(changes.size(), expectedChanges.size());
  EXPECT_TRUE(changes == expectedChanges);
}

TEST(ImageBank, EveryImageDrawnTwiceAtOnePlaceRestoresThePlane) {
  GameOnFakeHost g;
  buildAsAtStartUp(g.game, g.images);
  const ImageBank& bank = g.images;
  std::vector<const Image*> images{&bank.blockImage, &bank.obstacleA, &bank.obstacleB};
  for (int k = 1; k <= 8; ++k) images.push_back(&bank.carImage[static_cast<std::size_t>(k)]);

  struct Place {
    int x, y;
  };
  // Over the pictures the build left, over the frame, and hanging off the right and bottom.
  const Place places[] = {{31, 31}, {11, 11}, {600, 240}, {0, 0}, {630, 390}, {300, 258}};
  for (const Image* image : images) {
    for (const Place place : places) {
      const GraphicsPlane before = g.plane();
      g.screen.drawImage(place.x, place.y, *image);
      g.screen.drawImage(place.x, place.y, *image);
      ASSERT_TRUE(g.plane().pixels() == before.pixels()) << place.x << "," << place.y;
    }
  }
}

TEST(ImageBank, CarImageCombinesWithThePlaneByExclusiveOr) {
  GameOnFakeHost g;
  buildAsAtStartUp(g.game, g.images);
  const Image& right = g.images.carImage[3];

  // On colour 0 the car facing right sets only x..x+9, y+1..y+8.
  g.screen.drawImage(300, 100, right);
  for (int y = 95; y < 120; ++y) {
    for (int x = 295; x < 320; ++x) {
      const bool inside = x >= 300 && x <= 309 && y >= 101 && y <= 108;
      if (!inside) {
        EXPECT_EQ(g.plane().pixel(x, y), 0) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(g.plane().pixel(300, 104), 7);  // the white tail
  EXPECT_EQ(g.plane().pixel(309, 104), 2);  // the red nose
  EXPECT_EQ(g.plane().pixel(300, 101), 4);  // a green wheel

  // Over the lower panel's colour 15: red 2 shows as 13, green 4 as 11, white 7 as 8.
  g.plane().filledBox(400, 300, 420, 320, 15);
  g.screen.drawImage(400, 300, right);
  EXPECT_EQ(g.plane().pixel(409, 304), 13);
  EXPECT_EQ(g.plane().pixel(400, 301), 11);
  EXPECT_EQ(g.plane().pixel(400, 304), 8);
  EXPECT_EQ(g.plane().pixel(405, 300), 15);
}

}  // namespace
}  // namespace lapo
