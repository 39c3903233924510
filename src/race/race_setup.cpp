// The course select screen, and the drive screen that sets the course, the car and the start
// gate ready for the race.
#include "race/race_setup.h"

#include <string>
#include <string_view>

#include "platform/charset.h"
#include "race/courses.h"
#include "race/race_loop.h"
#include "roster/roster_screens.h"

namespace lapo {

namespace {

constexpr int kPromptColumn = 5;
constexpr int kPlainColour = 7;

struct TextLine {
  int row;
  std::string_view utf8;
};

struct HelpLine {
  int row;
  int colour;
  std::string_view utf8;
};

// Below the title table, in the colour the table leaves.
constexpr TextLine kCoursePrompt[] = {
    {21, "Select  コース NO ( 1 - 3 )  　　 "},
    {23, "   〃         ( 4 :練習用 )　  　 "},
};

// Row 22 stays empty.
constexpr HelpLine kDrivingHelp[] = {
    {18, 7, "Drive  :  Left ←→ Right   "},      {19, 4, "Key    :  [1]       [3]   "},
    {20, 7, "Speed  :  Low   2    3   Top   "}, {21, 4, "Key    :  [S]  [D]  [F]  [G]   "},
    {23, 2, "Push S key.   《  GO !! 》     "},
};

// Where the image build left its two capture pictures.
constexpr int kObstacleBX = 611;
constexpr int kObstacleAX = 581;
constexpr int kObstacleY = 231;

constexpr float kStartX = 31;
constexpr float kStartY = 31;

// The start line, and the red bar three columns right of it; together they span the top lane
// from under the top wall to the block below the gate.
constexpr int kGateTop = 21;
constexpr int kGateBottom = 61;
constexpr int kStartLineX = 171;
constexpr int kStartLineColour = 4;
constexpr int kRedBarLeft = 175;
constexpr int kRedBarRight = 177;
constexpr int kRedBarColour = 2;

constexpr int kFirstCourse = 1;
constexpr int kLastCourse = 4;  // the practice course

void printLine(ScreenServices& screen, int row, std::string_view utf8) {
  screen.locate(row, kPromptColumn);
  screen.print(toShiftJis(utf8), Ending::kLineEnd);
}

// The course number of a digit key 1-4; 0 for any other key.
int courseOfKey(const std::string& key) {
  if (key.size() != 1) return 0;
  const int digit = key[0] - '0';
  return digit >= kFirstCourse && digit <= kLastCourse ? digit : 0;
}

void removeCapturePictures(Game& game) {
  game.screen.drawImage(kObstacleBX, kObstacleY, game.images.obstacleB);
  game.screen.drawImage(kObstacleAX, kObstacleY, game.images.obstacleA);
}

void showDrivingHelp(ScreenServices& screen) {
  for (const HelpLine& line : kDrivingHelp) {
    screen.setTextColour(line.colour);
    printLine(screen, line.row, line.utf8);
  }
  screen.setTextColour(kPlainColour);
}

}  // namespace

Outcome chooseCourse(Game& game) {
  game.screen.clearText();
  // The title table counts its rows in slotNo, so the driver is taken first.
  game.state.playerSlot = game.state.slotNo;
  drawTitleTable(game);
  game.records.close();
  for (const TextLine& line : kCoursePrompt) printLine(game.screen, line.row, line.utf8);
  for (;;) {
    game.state.keyPressed = game.screen.pollKey();
    if (game.state.keyPressed == "q") return Outcome::kQuit;
    if (const int course = courseOfKey(game.state.keyPressed)) {
      game.state.courseNo = static_cast<float>(course);
      return Outcome::kCourseChosen;
    }
  }
}

Outcome showDriveScreen(Game& game) {
  game.screen.clearText();
  removeCapturePictures(game);
  drawCourse(game, static_cast<int>(game.state.courseNo));
  game.state.carX = kStartX;
  game.state.carY = kStartY;
  drawStartGate(game);
  showDrivingHelp(game.screen);
  for (;;) {
    game.state.keyPressed = game.screen.pollKey();
    if (game.state.keyPressed == "q") return Outcome::kQuit;
    if (game.state.keyPressed == "s") {
      game.state.frameDelay = kRaceStartGear.frameDelay;
      game.state.gearCost = kRaceStartGear.gearCost;
      return Outcome::kRace;
    }
  }
}

void drawStartGate(Game& game) {
  game.screen.line(kStartLineX, kGateTop, kStartLineX, kGateBottom, kStartLineColour);
  game.screen.filledBox(kRedBarLeft, kGateTop, kRedBarRight, kGateBottom, kRedBarColour);
}

}  // namespace lapo
