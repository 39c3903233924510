// The car's steps, crashes and turns, and the lap time taken at the start line.
#include "race/car_motion.h"

#include <cstddef>
#include <string_view>

#include "race/race_rules.h"

namespace lapo {

namespace {

constexpr int kLapTimeRowBase = 17;  // the time of lap k goes on row 18 + k, beside count k
constexpr int kLapTimeColumn = 60;
constexpr std::string_view kSecondsText = " sec";

int heading(const Game& game) {
  return static_cast<int>(game.state.Direction);
}

const Heading& headingEntry(int heading) {
  return kHeadingTable[static_cast<std::size_t>(heading)];
}

// The car is drawn by exclusive-or, so drawing it again where it stands removes it.
// Until moveCar draws it again, the car is a moving picture half drawn.
void removeCar(Game& game, const ImageBank& images) {
  game.services.beginMove();
  game.services.drawImage(static_cast<int>(game.state.carX), static_cast<int>(game.state.carY),
                          images.car(heading(game)));
}

void readProbe(Game& game, const Heading& entry) {
  game.state.probeColour = static_cast<float>(
      game.services.readPixel(static_cast<int>(game.state.carX) + entry.probeDx,
                              static_cast<int>(game.state.carY) + entry.probeDy));
}

bool letsCarMove(float colour, const Heading& entry) {
  return colour == kBackgroundColour || colour == kStartLineColour ||
         (entry.passesRedBar && colour == kRedBarColour);
}

// A forward crossing after the first times the lap just completed.
void countCrossing(Game& game, const Heading& entry) {
  GameState& s = game.state;
  if (s.probeColour != kStartLineColour || entry.crossing == 0) return;
  s.lineCrossings += static_cast<float>(entry.crossing);
  if (entry.crossing > 0 && s.lineCrossings >= kFirstTimedCrossing) recordLapTime(game);
}

bool lineCountEndsRace(const GameState& s) {
  return s.lineCrossings >= kFinishingCrossing || s.lineCrossings == kBackedOverLine;
}

void turnTo(Game& game, const ImageBank& images, int newHeading) {
  removeCar(game, images);
  moveCar(game, images, newHeading);
  game.state.Direction = static_cast<float>(newHeading);
}

}  // namespace

bool stepCar(Game& game, const ImageBank& images) {
  GameState& s = game.state;
  const int d = heading(game);
  const Heading& entry = headingEntry(d);
  s.clockTicks += kStepTicks;
  readProbe(game, entry);
  if (!letsCarMove(s.probeColour, entry)) {
    removeCar(game, images);
    bounceCar(game, images);
    return false;
  }
  countCrossing(game, entry);
  // The race ends with the car still drawn where it stands.
  if (lineCountEndsRace(s)) return true;
  removeCar(game, images);
  moveCar(game, images, d);
  return false;
}

void turnLeft(Game& game, const ImageBank& images) {
  turnTo(game, images, headingEntry(heading(game)).afterLeftTurn);
}

void turnRight(Game& game, const ImageBank& images) {
  turnTo(game, images, headingEntry(heading(game)).afterRightTurn);
}

void moveCar(Game& game, const ImageBank& images, int heading) {
  GameState& s = game.state;
  const Heading& entry = headingEntry(heading);
  s.carX += static_cast<float>(entry.stepDx);
  s.carY += static_cast<float>(entry.stepDy);
  game.services.drawImage(static_cast<int>(s.carX), static_cast<int>(s.carY), images.car(heading));
  game.services.endMove();
}

void bounceCar(Game& game, const ImageBank& images) {
  GameState& s = game.state;
  s.clockTicks += kCrashTicks;
  game.services.beep();
  s.Direction = static_cast<float>(headingEntry(heading(game)).afterCrash);
  moveCar(game, images, heading(game));
}

void recordLapTime(Game& game) {
  GameState& s = game.state;
  s.lapTicks = s.clockTicks - s.lapSumTicks;
  game.services.locate(kLapTimeRowBase + static_cast<int>(s.lineCrossings), kLapTimeColumn);
  game.services.printField(kLapTimeField, s.lapTicks / kTicksPerSecond);
  game.services.print(kSecondsText, Ending::kLineEnd);
  s.lapSumTicks += s.lapTicks;
}

}  // namespace lapo
