// The results screen and the best-time update of the records file.
#pragma once

#include "game/game.h"

namespace lapo {

Outcome showResults(Game& game);
void saveBestTime(Game& game);

}  // namespace lapo
