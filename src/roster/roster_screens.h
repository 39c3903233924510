// The roster screens: the title table of the nine players, player select and registration.
#pragma once

#include "game/game.h"
#include "roster/title_table.h"

namespace lapo {

// Lists the table and waits for a key: "q" quits, "1"-"9" choose a player (slotNo), any other
// key leads to registration. The records file is closed before the first poll.
Outcome selectPlayer(Game& game, RecordsFile& records);
// Lists the table, waits for the slot digit and the new name, and writes the slot's record with
// fresh times. The records file stays open until the record is written, also when "q" quits.
Outcome registerPlayer(Game& game, RecordsFile& records);

}  // namespace lapo
