// The race car on the course: probed steps of 2 pixels in eight headings, crashes, turns and
// the lap time taken at the start line. The graphics plane is the only map of the course.
#pragma once

#include <array>

#include "game/game.h"
#include "images/image_bank.h"

namespace lapo {

// One heading of the car. Probe and step are relative to (carX, carY) before the step.
struct Heading {
  int probeDx, probeDy;
  int stepDx, stepDy;
  int afterLeftTurn, afterRightTurn, afterCrash;
  bool passesRedBar;  // only heading right may drive through the bar beside the start line
  // What a step onto the start line's colour does to the line count: heading right counts a
  // crossing (and times the lap), heading left takes one back, the others leave it.
  int crossing;
};

// Indexed by Direction, 1 = up, clockwise to 8 = up-left; [0] is unused.
inline constexpr std::array<Heading, 9> kHeadingTable{{
    {0, 0, 0, 0, 0, 0, 0, false, 0},
    {5, -3, 0, -2, 8, 2, 4, false, 0},    // 1 up
    {13, -3, 2, -2, 1, 3, 5, false, 0},   // 2 up-right
    {12, 5, 2, 0, 2, 4, 6, true, 1},      // 3 right
    {13, 13, 2, 2, 3, 5, 7, false, 0},    // 4 down-right
    {5, 13, 0, 2, 4, 6, 8, false, 0},     // 5 down
    {-3, 13, -2, 2, 5, 7, 1, false, 0},   // 6 down-left
    {-3, 5, -2, 0, 6, 8, 2, false, -1},   // 7 left
    {-3, -3, -2, -2, 7, 1, 3, false, 0},  // 8 up-left
}};

// The probed step in heading Direction, once a race frame. True when the step ended the race:
// the fourth crossing of the line, or the count falling to -1.
bool stepCar(Game& game, const ImageBank& images);
// Keys "1" and "3": the car turns by 45 degrees and makes one unprobed step in the new heading.
void turnLeft(Game& game, const ImageBank& images);
void turnRight(Game& game, const ImageBank& images);

// One unprobed step in heading h, drawing carImage[h] at the new place; the caller has removed
// the old image.
void moveCar(Game& game, const ImageBank& images, int heading);
// The crash, entered with the car image removed: penalty, beep, 135 degrees clockwise, one step.
void bounceCar(Game& game, const ImageBank& images);
// The time of the lap just completed, printed beside the crossing count.
void recordLapTime(Game& game);

}  // namespace lapo
