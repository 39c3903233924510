// The race setup screens (first cut: the keys only).
#include "race/race_setup.h"

namespace lapo {

Outcome chooseCourse(Game& game) {
  game.screen.clearText();
  game.state.playerSlot = game.state.slotNo;
  for (;;) {
    const std::string key = game.screen.pollKey();
    if (key == "q") return Outcome::kQuit;
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') {
      game.state.courseNo = static_cast<float>(key[0] - '0');
      return Outcome::kCourseChosen;
    }
  }
}

Outcome showDriveScreen(Game& game) {
  game.screen.clearText();
  for (;;) {
    const std::string key = game.screen.pollKey();
    if (key == "q") return Outcome::kQuit;
    if (key == "s") {
      game.state.frameDelay = 300;
      game.state.gearCost = 4;
      return Outcome::kRace;
    }
  }
}

void drawStartGate(Game& /*game*/) {}

}  // namespace lapo
