// The course select screen, and the drive screen that sets the course, the car and the start
// gate ready for the race.
#include "race/race_setup.h"

#include <string>
#include <string_view>

#include "game/controls.h"
#include "game/screen_text.h"
#include "race/courses.h"
#include "race/race_rules.h"
#include "roster/title_table.h"

namespace lapo {

namespace {

// Below the title table, in the colour the table leaves.
constexpr TextAt kCoursePrompt[] = {
    {21, 5, "Select  コース NO ( 1 - 3 )  　　 "},
    {23, 5, "   〃         ( 4 :練習用 )　  　 "},
};

// Row 22 stays empty.
constexpr TextAt kDrivingHelp[] = {
    {18, 5, "Drive  :  Left ←→ Right   ", kTextWhite},
    {19, 5, "Key    :  [1]       [3]   ", kTextGreen},
    {20, 5, "Speed  :  Low   2    3   Top   ", kTextWhite},
    {21, 5, "Key    :  [S]  [D]  [F]  [G]   ", kTextGreen},
    {23, 5, "Push S key.   《  GO !! 》     ", kTextRed},
};

// The start line, and the red bar three columns right of it; together they span the top lane
// from under the top wall to the block below the gate.
constexpr int kGateTop = 21;
constexpr int kGateBottom = 61;
constexpr int kStartLineX = 171;
constexpr int kRedBarLeft = 175;
constexpr int kRedBarRight = 177;

// The keys choose the courses in their order, the practice course last.
static_assert(keysOf(Action::kChooseCourse).size() == kPracticeCourse);

// The course number of a key 1-4; 0 for any other key.
int courseOfKey(const std::string& key) {
  return static_cast<int>(placeAmongKeys(Action::kChooseCourse, key));
}

void removeCapturePictures(Game& game, const ImageBank& images) {
  game.services.drawImage(kObstacleBSpot.x, kObstacleBSpot.y, images.image(BankImage::kObstacleB));
  game.services.drawImage(kObstacleASpot.x, kObstacleASpot.y, images.image(BankImage::kObstacleA));
}

void showDrivingHelp(ScreenServices& services) {
  for (const TextAt& line : kDrivingHelp) printAt(services, line);
  services.setTextColour(kPlainColour);
}

}  // namespace

Outcome chooseCourse(Game& game, RecordsFile& records) {
  game.services.clearText();
  // The title table counts its rows in slotNo, so the driver is taken first.
  game.state.playerSlot = game.state.slotNo;
  drawTitleTable(game, records);
  records.close();
  for (const TextAt& line : kCoursePrompt) printAt(game.services, line);
  for (;;) {
    game.state.keyPressed = game.services.pollKey();
    if (isKeyOf(Action::kQuit, game.state.keyPressed)) return Outcome::kQuit;
    if (const int course = courseOfKey(game.state.keyPressed)) {
      game.state.courseNo = static_cast<float>(course);
      return Outcome::kCourseChosen;
    }
  }
}

Outcome showDriveScreen(Game& game, const ImageBank& images) {
  game.services.clearText();
  removeCapturePictures(game, images);
  drawCourse(game, images, static_cast<int>(game.state.courseNo));
  game.state.carX = static_cast<float>(kStartSpot.x);
  game.state.carY = static_cast<float>(kStartSpot.y);
  drawStartGate(game);
  showDrivingHelp(game.services);
  for (;;) {
    game.state.keyPressed = game.services.pollKey();
    if (isKeyOf(Action::kQuit, game.state.keyPressed)) return Outcome::kQuit;
    if (isKeyOf(Action::kStart, game.state.keyPressed)) return Outcome::kRace;
  }
}

void drawStartGate(Game& game) {
  game.services.line(kStartLineX, kGateTop, kStartLineX, kGateBottom, kStartLineColour);
  game.services.filledBox(kRedBarLeft, kGateTop, kRedBarRight, kGateBottom, kRedBarColour);
}

}  // namespace lapo
