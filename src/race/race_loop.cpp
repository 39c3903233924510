// The race loop: the key, the turn, the step, the crossing count, the gear and the frame wait.
#include "race/race_loop.h"

#include <optional>
#include <string>

#include "game/controls.h"
#include "game/frame_wait.h"
#include "game/screen_text.h"
#include "machine/charset.h"
#include "race/car_motion.h"
#include "race/race_rules.h"

namespace lapo {

namespace {

constexpr TextAt kQuitHint{23, 5, "Quit ( Q )                   ", kTextRed};

constexpr int kCountRowBase = 18;  // count k stands on row 18 + k
constexpr int kCountColumn = 55;
constexpr std::string_view kLapMarkUtf8 = "周 ";

const std::string& lapMark() {
  static const std::string mark = toShiftJis(kLapMarkUtf8);
  return mark;
}

void setGear(GameState& s, const Gear& gear) {
  s.frameDelay = gear.frameDelay;
  s.gearCost = gear.gearCost;
}

void showCrossingCount(Game& game) {
  const float count = game.state.lineCrossings;
  if (count == 0) return;
  game.services.locate(kCountRowBase + static_cast<int>(count), kCountColumn);
  game.services.printNumber(count);
  game.services.print(lapMark(), Ending::kLineEnd);
}

void takeGearKey(GameState& s) {
  for (const Gear& gear : kGearTable) {
    if (s.keyPressed == gear.key) setGear(s, gear);
  }
}

}  // namespace

void startRace(Game& game) {
  printAt(game.services, kQuitHint);
  game.services.setTextColour(kPlainColour);
  setGear(game.state, kRaceStartGear);
  if (game.watch != nullptr) game.watch->raceStarted(game);
}

std::optional<Outcome> raceFrame(Game& game, const ImageBank& images) {
  GameState& s = game.state;
  s.keyPressed = game.services.pollKey();
  if (game.watch != nullptr) game.watch->racePolled(s.keyPressed);
  if (isKeyOf(Action::kSteerLeft, s.keyPressed)) turnLeft(game, images);
  if (isKeyOf(Action::kSteerRight, s.keyPressed)) turnRight(game, images);
  if (isKeyOf(Action::kQuit, s.keyPressed)) return Outcome::kRestart;
  if (stepCar(game, images)) return Outcome::kFinished;
  showCrossingCount(game);
  takeGearKey(s);
  frameWait(game);
  return std::nullopt;
}

bool raceDrivenToTheEnd(const GameState& state) {
  return state.lineCrossings >= kFinishingCrossing;
}

Outcome runRace(Game& game, const ImageBank& images) {
  startRace(game);
  for (;;) {
    if (const auto outcome = raceFrame(game, images)) return *outcome;
  }
}

}  // namespace lapo
