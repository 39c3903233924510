// The race (first cut: "q" restarts, any other key finishes).
#include "race/race_loop.h"

namespace lapo {

Outcome runRace(Game& game) {
  for (;;) {
    game.state.keyPressed = game.screen.pollKey();
    if (game.state.keyPressed == "q") return Outcome::kRestart;
    if (!game.state.keyPressed.empty()) return Outcome::kFinished;
  }
}

}  // namespace lapo
