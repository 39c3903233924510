// The results screen (first cut: waits for a key).
#include "race/results.h"

namespace lapo {

Outcome showResults(Game& game) {
  while (game.screen.pollKey().empty()) {
  }
  return Outcome::kRestart;
}

void saveBestTime(Game& /*game*/) {}

}  // namespace lapo
