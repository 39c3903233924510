// The course select screen and the drive screen with its start gate and driving help.
#include "race/race_setup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "race/race_fixture.h"
#include "support/records_bytes.h"

namespace lapo {
namespace {

using testing::InScratchDir;
using testing::RaceTest;
using testing::StartedGameTest;

class CourseSelectTest : public RaceTest {
 protected:
  InScratchDir dir;
};

TEST_F(CourseSelectTest, TakesTheDriverBeforeTheTableAndShowsThePrompt) {
  {
    // Slot 2 registered as "HANAKO" with three fresh times.
    std::ofstream out("lapo.dat", std::ios::binary);
    out << std::string(128, '\0') << testing::registeredRecordBytes("HANAKO");
  }
  game.state.slotNo = 7;
  queueKeys({"2"});
  EXPECT_EQ(chooseCourse(game, records), Outcome::kCourseChosen);

  EXPECT_EQ(game.state.playerSlot, 7);
  EXPECT_EQ(game.state.slotNo, 10);  // the title table's row counter
  EXPECT_FALSE(records.isOpen());
  EXPECT_NE(rowText(8).find("HANAKO"), std::string::npos) << rowText(8);
  EXPECT_EQ(textAt(21, 1, 39), "    Select  コース NO ( 1 - 3 )  　　  ");
  EXPECT_EQ(textAt(23, 1, 39), "       〃         ( 4 :練習用 )　  　  ");
  EXPECT_EQ(textColourAt(21, 5), 7);
  EXPECT_EQ(textColourAt(23, 5), 7);
  EXPECT_EQ(screen.machine().text.row(), 24);
}

struct CourseKeysCase {
  std::vector<std::string> keys;
  Outcome outcome;
  float courseNo;
  std::size_t keysLeft;
};

const CourseKeysCase kCourseKeysCases[] = {
    {{"1"}, Outcome::kCourseChosen, 1, 0},
    {{"4"}, Outcome::kCourseChosen, 4, 0},
    {{"", "5", "9", "0", "Q", "x", "3", "1"}, Outcome::kCourseChosen, 3, 1},
    {{"6", "q", "2"}, Outcome::kQuit, 0, 1},
    {{"", "Q", "q"}, Outcome::kQuit, 0, 0},
};

void PrintTo(const CourseKeysCase& c, std::ostream* os) {
  for (const std::string& key : c.keys) *os << "[" << key << "]";
}

class CourseKeysTest : public CourseSelectTest,
                       public ::testing::WithParamInterface<CourseKeysCase> {};

TEST_P(CourseKeysTest, OnlyQAndTheDigitsOneToFourAct) {
  for (const std::string& key : GetParam().keys) host.keys.push_back(key);
  EXPECT_EQ(chooseCourse(game, records), GetParam().outcome);
  EXPECT_EQ(game.state.courseNo, GetParam().courseNo);
  EXPECT_EQ(host.keys.size(), GetParam().keysLeft);
}

INSTANTIATE_TEST_SUITE_P(Keys, CourseKeysTest, ::testing::ValuesIn(kCourseKeysCases));

struct ObstacleCount {
  int course;
  int obstacleA;
  int obstacleB;
};

// How many of each obstacle picture every course places on the field.
const ObstacleCount kCourseObstacles[] = {{1, 0, 1}, {2, 0, 6}, {3, 3, 9}, {4, 1, 2}};

void PrintTo(const ObstacleCount& c, std::ostream* os) {
  *os << "course " << c.course;
}

class DriveScreenTest : public StartedGameTest,
                        public ::testing::WithParamInterface<ObstacleCount> {};

TEST_P(DriveScreenTest, SetsTheCourseTheCarAndTheGate) {
  const ObstacleCount& c = GetParam();
  game.state.courseNo = static_cast<float>(c.course);
  queueKeys({"S", "Q", "x", "1", "", "s"});
  EXPECT_EQ(showDriveScreen(game, images), Outcome::kRace);

  // The gear is the race start's to set: the drive screen leaves start-up's wait and no ticks.
  EXPECT_EQ(game.state.frameDelay, 500);
  EXPECT_EQ(game.state.gearCost, 0);
  EXPECT_EQ(game.state.carX, 31);
  EXPECT_EQ(game.state.carY, 31);
  EXPECT_EQ(game.state.Direction, 3);
  for (int y = 21; y <= 61; ++y) {
    ASSERT_EQ(pixel(171, y), 4) << y;
    for (int x = 175; x <= 177; ++x) ASSERT_EQ(pixel(x, y), 2) << x << "," << y;
  }
  // Between line and bar the lane stays empty down to the border of the block under the gate.
  for (int y = 21; y <= 60; ++y) {
    for (int x = 172; x <= 174; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(pixel(173, 61), 7);
  EXPECT_EQ(pixel(171, 62), 7);
  EXPECT_EQ(pixel(171, 20), 7);  // the top wall above the gate

  // The capture pictures are gone: colour 2 stands only in the bar and the car, colour 4 only
  // in the line, the car and the course's own obstacles.
  const Image& car = images.carImage[3];
  const Image& a = images.obstacleA;
  const Image& b = images.obstacleB;
  EXPECT_EQ(countOnField(2), 3 * 41 + countInImage(car, 2));
  EXPECT_EQ(countOnField(4), 41 + countInImage(car, 4) + c.obstacleA * countInImage(a, 4) +
                                 c.obstacleB * countInImage(b, 4));
  for (int y = 231; y <= 240; ++y) {
    for (int x = 581; x <= 619; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCourse, DriveScreenTest, ::testing::ValuesIn(kCourseObstacles));

TEST_F(StartedGameTest, TheDriveScreenShowsTheDrivingHelp) {
  game.state.courseNo = 1;
  screen.locate(22, 5);
  screen.print("left over");
  queueKeys({"s"});
  showDriveScreen(game, images);

  struct HelpRow {
    int row;
    const char* text;
    int columns;
    int colour;
  };
  const HelpRow help[] = {
      {18, "Drive  :  Left ←→ Right   ", 28, 7},
      {19, "Key    :  [1]       [3]   ", 26, 4},
      {20, "Speed  :  Low   2    3   Top   ", 31, 7},
      {21, "Key    :  [S]  [D]  [F]  [G]   ", 31, 4},
      {23, "Push S key.   《  GO !! 》     ", 31, 2},
  };
  for (const HelpRow& h : help) {
    EXPECT_EQ(textAt(h.row, 1, 40), "    " + std::string(h.text) + std::string(36 - h.columns, ' '))
        << h.row;
    EXPECT_EQ(textColourAt(h.row, 5), h.colour) << h.row;
  }
  EXPECT_EQ(rowText(22), std::string(80, ' '));  // the text layer was cleared first
  EXPECT_EQ(screen.machine().text.colour(), 7);
}

TEST_F(StartedGameTest, QOnTheDriveScreenQuitsWithoutStartingTheRace) {
  game.state.courseNo = 4;
  queueKeys({"q"});
  EXPECT_EQ(showDriveScreen(game, images), Outcome::kQuit);
  EXPECT_EQ(game.state.frameDelay, 500);
  EXPECT_EQ(game.state.gearCost, 0);
}

}  // namespace
}  // namespace lapo
