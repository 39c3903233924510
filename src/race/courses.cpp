// The four courses: the outer wall and each course's own walls and obstacles, drawn as runs of
// the block and the obstacle pictures by exclusive-or. These placements are the whole course.
#include "race/courses.h"

#include <span>
#include <stdexcept>
#include <string>

#include "game/screen_text.h"
#include "race/race_rules.h"

namespace lapo {

namespace {

enum class Along { kX, kY };  // which coordinate a run steps through

constexpr int kNoSecondLine = -1;

// Places `picture` at every value from `first` to `last` in steps of `step` along one coordinate,
// the other held at `at`. With `alsoAt`, each value is placed on that second line too, right
// after the first, so two parallel walls grow together.
struct Run {
  BankImage picture;
  Along along;
  int first;
  int last;
  int step;
  int at;
  int alsoAt = kNoSecondLine;
};

// Closes the rectangle with the corner block (11, 11) and the top row drawn by the intro. The
// right wall stands at x 620, one pixel left of the blocks' grid, so it overlaps the corner
// blocks.
constexpr int kFirstAfterCorner = kBlockSpot.x + kWallStep;
constexpr int kBottomWallY = 241;
constexpr int kRightWallX = 620;
constexpr Run kOuterWall[] = {
    // the bottom wall, the top-right corner, the left and right walls
    {BankImage::kBlock, Along::kX, kFirstAfterCorner, kWallLastX, kWallStep, kBottomWallY},
    {BankImage::kBlock, Along::kX, kRightWallX, kRightWallX, kWallStep, kBlockSpot.y},
    {BankImage::kBlock, Along::kY, kFirstAfterCorner, kBottomWallY, kWallStep, kBlockSpot.x,
     kRightWallX},
};

// A walled-off island with the track as the ring around it; one obstacle in the bottom lane.
constexpr Run kCourse1[] = {
    {BankImage::kBlock, Along::kX, 91, 531, 10, 61, 181},
    {BankImage::kBlock, Along::kY, 71, 171, 10, 91, 531},
    {BankImage::kObstacleB, Along::kX, 400, 400, 50, 215},
};

// A wall that closes the top lane at the start line, and six obstacles in a row past its end.
constexpr Run kCourse2[] = {
    {BankImage::kBlock, Along::kX, 91, 301, 10, 61},
    {BankImage::kObstacleB, Along::kX, 335, 585, 50, 71},
};

// A long wall with a column hanging from its right end, and three staggered rows of obstacles.
constexpr Run kCourse3[] = {
    {BankImage::kBlock, Along::kX, 91, 531, 10, 61},
    {BankImage::kBlock, Along::kY, 71, 141, 10, 531},
    {BankImage::kObstacleB, Along::kX, 50, 450, 100, 200},
    {BankImage::kObstacleA, Along::kX, 75, 375, 150, 150},
    {BankImage::kObstacleB, Along::kX, 40, 400, 120, 100},
};

// The practice course: three blocks under the start line and three obstacles in a row.
constexpr Run kCourse4[] = {
    {BankImage::kBlock, Along::kX, 161, 181, 10, 61},
    {BankImage::kObstacleB, Along::kX, 150, 150, 150, 140},
    {BankImage::kObstacleA, Along::kX, 300, 300, 150, 140},
    {BankImage::kObstacleB, Along::kX, 450, 450, 150, 140},
};

// The practice course shows the way round: an arrow on each side of the start line.
constexpr TextAt kPracticeArrows{3, 15, "→          →", kTextRed};

std::span<const Run> ownRuns(int courseNo) {
  switch (courseNo) {
    case 1:
      return kCourse1;
    case 2:
      return kCourse2;
    case 3:
      return kCourse3;
    case 4:
      return kCourse4;
    default:
      throw std::out_of_range("no course " + std::to_string(courseNo));
  }
}

void place(Game& game, const ImageBank& images, const Run& run, int value, int at) {
  const Image& image = images.image(run.picture);
  if (run.along == Along::kX) {
    game.services.drawImage(value, at, image);
  } else {
    game.services.drawImage(at, value, image);
  }
}

void drawRuns(Game& game, const ImageBank& images, std::span<const Run> runs) {
  for (const Run& run : runs) {
    for (int value = run.first; value <= run.last; value += run.step) {
      place(game, images, run, value, run.at);
      if (run.alsoAt != kNoSecondLine) place(game, images, run, value, run.alsoAt);
    }
  }
}

void printPracticeArrows(ScreenServices& services) {
  printAt(services, kPracticeArrows);
  services.setTextColour(kPlainColour);
}

}  // namespace

void drawCourse(Game& game, const ImageBank& images, int courseNo) {
  const std::span<const Run> runs = ownRuns(courseNo);
  if (courseNo == kPracticeCourse) printPracticeArrows(game.services);
  drawRuns(game, images, kOuterWall);
  drawRuns(game, images, runs);
}

}  // namespace lapo
