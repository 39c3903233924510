// What the game adds to a dump: the whole game state, the screen shown and the records file.
#pragma once

#include <string>

#include "game/game.h"
#include "roster/records_file.h"

namespace lapo {

std::string screenName(Screen screen);
// JSON members `"state":{...},"stateBytes":{...},"screen":"...","recordsFileOpen":...`.
std::string describeGame(const Game& game, const RecordsFile& records);

}  // namespace lapo
