// The title table: the title line, the column header and the nine player slots with their best
// times, listed on the player select, registration and course select screens.
#pragma once

namespace lapo {

struct Game;
class RecordsFile;

// Opens the records file and returns with it open; the caller closes it. Uses slotNo as its row
// counter and so leaves it at 10, and rowName and the best times at record 9's.
void drawTitleTable(Game& game, RecordsFile& records);

}  // namespace lapo
