// The roster screens: the title table of the nine players, player select and registration.
#pragma once

#include "app/game.h"

namespace lapo {

void drawTitleTable(Game& game);  // leaves the records file open and slotNo at 10
Outcome selectPlayer(Game& game);
Outcome registerPlayer(Game& game);

}  // namespace lapo
