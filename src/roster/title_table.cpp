// The title table: each player slot's record read in turn and listed on its own row, the name
// as its stored bytes and the three best times in fixed columns.
#include "roster/title_table.h"

#include "game/game.h"
#include "game/screen_text.h"
#include "roster/records_file.h"

namespace lapo {

namespace {

constexpr TextAt kTitleLine{4, 23, "ＬＡＰＯ  ( LAPO201.EXE )  "};
constexpr TextAt kHeaderLine{5, 5,
                             "             player               1 ｺｰｽ       2 ｺｰｽ      3 ｺｰｽ "};

// Slot n is listed on row 6 + n: its number, then (from the next print zone, column 15) the
// name, then the three times from column 35.
constexpr int kRowAboveFirstSlot = 6;
constexpr int kSlotColumn = 5;
constexpr std::string_view kTimeField = "########.##";

void listSlot(Game& game, RecordsFile& records) {
  GameState& s = game.state;
  ScreenServices& services = game.services;
  const PlayerRecord record = records.read(static_cast<int>(s.slotNo));
  s.rowName = record.playerName;
  s.bestTime1 = record.bestTime1;
  s.bestTime2 = record.bestTime2;
  s.bestTime3 = record.bestTime3;
  services.locate(kRowAboveFirstSlot + static_cast<int>(s.slotNo), kSlotColumn);
  services.printNumber(s.slotNo, Ending::kNextZone);
  services.print(s.rowName);
  services.printField(kTimeField, s.bestTime1);
  services.printField(kTimeField, s.bestTime2);
  services.printField(kTimeField, s.bestTime3, Ending::kLineEnd);
}

}  // namespace

void drawTitleTable(Game& game, RecordsFile& records) {
  records.open();
  printAt(game.services, kTitleLine);
  printAt(game.services, kHeaderLine);
  for (game.state.slotNo = 1; game.state.slotNo <= kRecordCount; game.state.slotNo += 1) {
    listSlot(game, records);
  }
}

}  // namespace lapo
