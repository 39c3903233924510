// The car's steps, crashes and turns, and the lap time taken at the start line.
#include "race/car_motion.h"

#include <cstddef>
#include <string_view>

namespace lapo {

namespace {

constexpr float kStepTicks = 1;
constexpr float kCrashTicks = 200;

// Colour numbers that the probe tells apart.
constexpr float kBackground = 0;
constexpr float kStartLine = 4;
constexpr float kRedBar = 2;

constexpr int kRight = 3;
constexpr int kLeft = 7;

constexpr float kFirstTimedCrossing = 2;  // the first crossing only starts lap 1
constexpr float kFinishingCrossing = 4;
constexpr float kBackedOverLine = -1;

constexpr int kLapTimeRowBase = 17;  // the time of lap k goes on row 18 + k, beside count k
constexpr int kLapTimeColumn = 60;
constexpr std::string_view kLapTimeField = "####.##";
constexpr std::string_view kSecondsText = " sec";
constexpr float kTicksPerSecond = 100;

int heading(const Game& game) {
  return static_cast<int>(game.state.Direction);
}

const Heading& headingEntry(int heading) {
  return kHeadingTable[static_cast<std::size_t>(heading)];
}

const Image& carImage(const Game& game, int heading) {
  return game.images.carImage[static_cast<std::size_t>(heading)];
}

// The car is drawn by exclusive-or, so drawing it again where it stands removes it.
void removeCar(Game& game) {
  game.screen.drawImage(static_cast<int>(game.state.carX), static_cast<int>(game.state.carY),
                        carImage(game, heading(game)));
}

void readProbe(Game& game, const Heading& entry) {
  game.state.probeColour =
      static_cast<float>(game.screen.readPixel(static_cast<int>(game.state.carX) + entry.probeDx,
                                               static_cast<int>(game.state.carY) + entry.probeDy));
}

bool letsCarMove(float colour, const Heading& entry) {
  return colour == kBackground || colour == kStartLine || (entry.passesRedBar && colour == kRedBar);
}

void crash(Game& game) {
  removeCar(game);
  bounceCar(game);
}

// Heading right is where the line is crossed and the laps are timed.
bool stepRight(Game& game) {
  GameState& s = game.state;
  const Heading& entry = headingEntry(kRight);
  s.clockTicks += kStepTicks;
  readProbe(game, entry);
  if (!letsCarMove(s.probeColour, entry)) {
    crash(game);
    return false;
  }
  if (s.probeColour == kStartLine) s.lineCrossings += 1;
  if (s.probeColour == kStartLine && s.lineCrossings >= kFirstTimedCrossing) recordLapTime(game);
  // The race ends with the car still drawn where it stands.
  if (s.lineCrossings >= kFinishingCrossing) return true;
  removeCar(game);
  moveCar(game, kRight);
  return false;
}

// A leftward probe never falls on the start line itself, only on colour 4 elsewhere.
bool stepLeft(Game& game) {
  GameState& s = game.state;
  const Heading& entry = headingEntry(kLeft);
  s.clockTicks += kStepTicks;
  readProbe(game, entry);
  if (!letsCarMove(s.probeColour, entry)) {
    crash(game);
    return false;
  }
  if (s.probeColour == kStartLine) s.lineCrossings -= 1;
  if (s.lineCrossings == kBackedOverLine) return true;
  removeCar(game);
  moveCar(game, kLeft);
  return false;
}

bool stepOtherHeading(Game& game) {
  GameState& s = game.state;
  const int d = heading(game);
  const Heading& entry = headingEntry(d);
  s.clockTicks += kStepTicks;
  readProbe(game, entry);
  if (!letsCarMove(s.probeColour, entry)) {
    crash(game);
    return false;
  }
  removeCar(game);
  moveCar(game, d);
  return false;
}

void turnTo(Game& game, int newHeading) {
  removeCar(game);
  moveCar(game, newHeading);
  game.state.Direction = static_cast<float>(newHeading);
}

}  // namespace

bool stepCar(Game& game) {
  switch (heading(game)) {
    case kRight:
      return stepRight(game);
    case kLeft:
      return stepLeft(game);
    default:
      return stepOtherHeading(game);
  }
}

void turnLeft(Game& game) {
  turnTo(game, headingEntry(heading(game)).afterLeftTurn);
}

void turnRight(Game& game) {
  turnTo(game, headingEntry(heading(game)).afterRightTurn);
}

void moveCar(Game& game, int heading) {
  GameState& s = game.state;
  const Heading& entry = headingEntry(heading);
  s.carX += static_cast<float>(entry.stepDx);
  s.carY += static_cast<float>(entry.stepDy);
  game.screen.drawImage(static_cast<int>(s.carX), static_cast<int>(s.carY),
                        carImage(game, heading));
}

void bounceCar(Game& game) {
  GameState& s = game.state;
  s.clockTicks += kCrashTicks;
  game.screen.beep();
  s.Direction = static_cast<float>(headingEntry(heading(game)).afterCrash);
  moveCar(game, heading(game));
}

void recordLapTime(Game& game) {
  GameState& s = game.state;
  s.lapTicks = s.clockTicks - s.lapSumTicks;
  game.screen.locate(kLapTimeRowBase + static_cast<int>(s.lineCrossings), kLapTimeColumn);
  game.screen.printField(kLapTimeField, s.lapTicks / kTicksPerSecond);
  game.screen.print(kSecondsText, Ending::kLineEnd);
  s.lapSumTicks += s.lapTicks;
}

}  // namespace lapo
