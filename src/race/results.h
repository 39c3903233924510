// The results screen and the best-time update of the records file.
#pragma once

#include "game/game.h"
#include "roster/records_file.h"

namespace lapo {

Outcome showResults(Game& game, RecordsFile& records);
void saveBestTime(Game& game, RecordsFile& records);

}  // namespace lapo
