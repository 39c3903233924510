// The four courses: the map of blocks and obstacles each draws on the start-up screen, the
// pixels where the right wall overlaps the corners, and the practice course's arrows.
#include "race/courses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_flow.h"
#include "images/picture_checks.h"
#include "machine/charset.h"
#include "support/headless.h"

namespace lapo {
namespace {

using testing::drawnCar;
using testing::GameOnFakeHost;
using testing::planeSquare;

constexpr int kCellsAcross = 62;  // x 11 to 630
constexpr int kCellsDown = 24;    // y 11 to 250
constexpr int kCellSize = 10;
constexpr int kFirstCell = 11;

using Map = std::vector<std::string>;

// The map of each course's wall blocks and obstacles, drawn as characters. The start line and the
// car are drawn by the drive screen and the intro, not by the course, so their cells count as empty
// here.
Map expectedMap(int courseNo) {
  const std::string path =
      std::string(LAPO_TEST_DATA) + "/courses/course" + std::to_string(courseNo) + ".txt";
  std::ifstream file(path);
  EXPECT_TRUE(file) << path;
  Map map;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    int y = 0;
    std::string cells;
    if (!(fields >> y >> cells)) continue;  // the heading line
    EXPECT_EQ(y, kFirstCell + kCellSize * static_cast<int>(map.size())) << path;
    for (char& cell : cells) {
      if (cell == '|' || cell == 'c') cell = '.';
    }
    map.push_back(cells);
  }
  return map;
}

bool anyPixelInCell(const GraphicsPlane& plane, int column, int row) {
  const int left = kFirstCell + kCellSize * column;
  const int top = kFirstCell + kCellSize * row;
  for (int y = top; y < top + kCellSize; ++y) {
    for (int x = left; x < left + kCellSize; ++x) {
      if (plane.pixel(x, y) != 0) return true;
    }
  }
  return false;
}

// Cells with pixels of blocks, obstacleA and obstacleB, each drawn on a plane of its own; a
// cell that two kinds share shows '?'.
Map cellMap(const GraphicsPlane& blocks, const GraphicsPlane& a, const GraphicsPlane& b) {
  Map map;
  for (int row = 0; row < kCellsDown; ++row) {
    std::string cells;
    for (int column = 0; column < kCellsAcross; ++column) {
      const bool hasBlock = anyPixelInCell(blocks, column, row);
      const bool hasA = anyPixelInCell(a, column, row);
      const bool hasB = anyPixelInCell(b, column, row);
      const int kinds = int{hasBlock} + int{hasA} + int{hasB};
      cells += kinds > 1 ? '?' : hasBlock ? '#' : hasA ? 'A' : hasB ? 'B' : '.';
    }
    map.push_back(cells);
  }
  return map;
}

// The screen the drive screen draws a course on: the start-up, then the two obstacles of the
// image build taken away.
void prepareCourseScreen(GameOnFakeHost& g) {
  startUp(g.game, g.images);
  g.screen.drawImage(611, 231, g.images.obstacleB);
  g.screen.drawImage(581, 231, g.images.obstacleA);
}

class CourseTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { prepareCourseScreen(g); }
  GameOnFakeHost g;
};

TEST_P(CourseTest, DrawsTheWallsAndObstaclesOfItsMap) {
  const int courseNo = GetParam();
  const ImageBank bank = g.images;

  // Blocks alone: over the start-up screen (the top wall and the corner block are part of
  // every course), with the car taken away.
  g.images.obstacleA = testing::blankLike(bank.obstacleA);
  g.images.obstacleB = testing::blankLike(bank.obstacleB);
  drawCourse(g.game, g.images, courseNo);
  g.screen.drawImage(31, 31, bank.carImage[3]);
  const GraphicsPlane blocks = g.plane();

  auto alone = [&](const Image* block, const Image* a, const Image* b) {
    g.plane().clear();
    g.images.blockImage = *block;
    g.images.obstacleA = *a;
    g.images.obstacleB = *b;
    drawCourse(g.game, g.images, courseNo);
    return g.plane();
  };
  const Image noBlock = testing::blankLike(bank.blockImage);
  const Image noA = testing::blankLike(bank.obstacleA);
  const Image noB = testing::blankLike(bank.obstacleB);
  const GraphicsPlane onlyA = alone(&noBlock, &bank.obstacleA, &noB);
  const GraphicsPlane onlyB = alone(&noBlock, &noA, &bank.obstacleB);

  const Map drawn = cellMap(blocks, onlyA, onlyB);
  const Map expected = expectedMap(courseNo);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCellsDown));
  for (int row = 0; row < kCellsDown; ++row) {
    EXPECT_EQ(drawn[row], expected[row])
        << "course " << courseNo << ", cells at y " << kFirstCell + kCellSize * row;
  }
}

TEST_P(CourseTest, RightWallOverlapsTheCornerBlocksByOnePixelColumn) {
  drawCourse(g.game, g.images, GetParam());
  struct Pixel {
    int y, colour;
  };
  // The corner block's last column xor the right wall's white edge.
  const Pixel column620[] = {{11, 0},  {12, 15},  {15, 6},  {20, 0},
                             {241, 0}, {242, 15}, {245, 6}, {250, 0}};
  for (const Pixel p : column620) {
    EXPECT_EQ(g.plane().pixel(620, p.y), p.colour) << "course " << GetParam() << " y " << p.y;
  }
  const int topRow[] = {0, 15, 15, 15, 6, 15, 15, 15, 15, 0};
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(g.plane().pixel(620, 11 + y), topRow[y]);
    EXPECT_EQ(g.plane().pixel(620, 241 + y), topRow[y]);
  }
}

TEST_P(CourseTest, LeavesTheCarUntouchedAndTheTextColourWhite) {
  drawCourse(g.game, g.images, GetParam());
  EXPECT_EQ(planeSquare(g.plane(), 31, 31, 15), drawnCar(3));
  EXPECT_EQ(g.screen.machine().text.colour(), 7);
}

TEST_P(CourseTest, DrawingItAgainTakesItAway) {
  const GraphicsPlane before = g.plane();
  drawCourse(g.game, g.images, GetParam());
  EXPECT_FALSE(g.plane().pixels() == before.pixels());
  drawCourse(g.game, g.images, GetParam());
  EXPECT_TRUE(g.plane().pixels() == before.pixels());
}

INSTANTIATE_TEST_SUITE_P(AllCourses, CourseTest, ::testing::Values(1, 2, 3, 4));

TEST(Courses, PracticeCourseShowsTwoRedArrowsOnEachSideOfTheLine) {
  GameOnFakeHost practice;
  prepareCourseScreen(practice);
  drawCourse(practice.game, practice.images, 4);
  const TextLayer& text = practice.screen.machine().text;
  const std::string arrow = toShiftJis("→");
  ASSERT_EQ(arrow.size(), 2u);
  for (const int column : {15, 27}) {
    EXPECT_EQ(text.cell(3, column).byte, static_cast<std::uint8_t>(arrow[0])) << column;
    EXPECT_EQ(text.cell(3, column + 1).byte, static_cast<std::uint8_t>(arrow[1])) << column;
    EXPECT_EQ(text.cell(3, column).colour, 2);
  }
  for (int column = 17; column <= 26; ++column) {
    EXPECT_EQ(text.cell(3, column).byte, ' ');
    EXPECT_EQ(text.cell(3, column).colour, 2);
  }
  EXPECT_EQ(text.cell(3, 14).byte, ' ');
  EXPECT_EQ(text.cell(3, 29).byte, ' ');
  EXPECT_EQ(text.row(), 4);  // the line is ended
  EXPECT_EQ(text.column(), 1);
  EXPECT_EQ(text.colour(), 7);

  // The timed courses print nothing.
  GameOnFakeHost timed;
  prepareCourseScreen(timed);
  drawCourse(timed.game, timed.images, 1);
  EXPECT_EQ(timed.screen.machine().text.cell(3, 15).byte, ' ');
}

TEST(Courses, ThereAreOnlyFourCourses) {
  GameOnFakeHost g;
  prepareCourseScreen(g);
  EXPECT_THROW(drawCourse(g.game, g.images, 0), std::out_of_range);
  EXPECT_THROW(drawCourse(g.game, g.images, 5), std::out_of_range);
}

// The whole game: player 1, a course, and the drive screen with its start line.
class DriveScreenCourse : public ::testing::TestWithParam<int> {};

TEST_P(DriveScreenCourse, StartLineMeetsTheBlockUnderItAndTheCornersHoldTheirColours) {
  const int courseNo = GetParam();
  testing::ScratchDir dir;
  const auto run = testing::runHeadless(
      "key:1\nkey:" + std::to_string(courseNo) + "\ndump:drive\nkey:q\n", dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  ASSERT_EQ(run.json("drive")["screen"], "drive");
  const std::vector<std::uint8_t> plane = run.plane("drive");
  auto at = [&](int x, int y) { return int{plane.at(static_cast<std::size_t>(y * 640 + x))}; };

  EXPECT_EQ(at(171, 61), 4);
  EXPECT_EQ(at(176, 61), 2);
  EXPECT_EQ(at(171, 62), 7);
  EXPECT_EQ(at(620, 12), 15);
  EXPECT_EQ(at(620, 245), 6);
  EXPECT_EQ(at(620, 250), 0);
  // The obstacles of the image build are gone from the bottom wall.
  for (int x = 581; x <= 634; ++x) {
    for (int y = 251; y <= 254; ++y) ASSERT_EQ(at(x, y), 0) << x << "," << y;
  }
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 15; ++x) ASSERT_EQ(at(31 + x, 31 + y), drawnCar(3)[y][x]);
  }
}

INSTANTIATE_TEST_SUITE_P(AllCourses, DriveScreenCourse, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace lapo
