// The roster screens (first cut: the keys only).
#include "roster/roster_screens.h"

namespace lapo {

void drawTitleTable(Game& game) { game.state.slotNo = 10; }

Outcome selectPlayer(Game& game) {
  game.screen.clearText();
  for (;;) {
    game.state.keyPressed = game.screen.pollKey();
    const std::string& key = game.state.keyPressed;
    if (key == "q") return Outcome::kQuit;
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
      game.state.slotNo = static_cast<float>(key[0] - '0');
      return Outcome::kPlayerChosen;
    }
    if (!key.empty()) return Outcome::kRegistration;
  }
}

Outcome registerPlayer(Game& game) {
  game.screen.clearText();
  for (;;) {
    game.state.keyPressed = game.screen.pollKey();
    if (game.state.keyPressed == "q") return Outcome::kQuit;
    if (game.state.keyPressed.size() == 1 && game.state.keyPressed[0] >= '1' &&
        game.state.keyPressed[0] <= '9') {
      return Outcome::kRegistered;
    }
  }
}

}  // namespace lapo
