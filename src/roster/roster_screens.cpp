// The player select and registration screens: the title table, their prompts, and the keys
// that pick a slot or enter a new name.
#include "roster/roster_screens.h"

#include <optional>

#include "game/controls.h"
#include "game/screen_text.h"
#include "roster/name_entry.h"
#include "roster/records_file.h"

namespace lapo {

namespace {

constexpr int kQuitColour = kTextRed;

constexpr TextAt kSelectPrompt{21, 5, "Selct player ( 1 - 9 )  or  New name ( 0 ) "};
constexpr TextAt kQuitHint{23, 5, "Quit ( Q )", kQuitColour};
constexpr TextAt kCredit{23, 66, "LAPO    2026"};

constexpr TextAt kSlotPrompt{19, 5, "登録  NO = "};
constexpr int kNameRow = 21;
constexpr int kNameColumn = 5;
constexpr std::string_view kNamePrompt = "New name = ";
constexpr std::string_view kRetryMessage = "再入力してください";

// The keys choose the slots of the records file in their order.
static_assert(keysOf(Action::kChoosePlayer).size() == kRecordCount);

// The slot of a key "1" to "9".
std::optional<int> slotDigit(const std::string& key) {
  const std::size_t slot = placeAmongKeys(Action::kChoosePlayer, key);
  if (slot == 0) return std::nullopt;
  return static_cast<int>(slot);
}

// Reads lines until one holds a name that the entry rules take; a refused one is told on the
// line below and the prompt comes again on the line after it.
std::string readName(ScreenServices& services) {
  const std::string prompt = toShiftJis(kNamePrompt);
  services.locate(kNameRow, kNameColumn);
  for (;;) {
    if (std::optional<std::string> name = takeNameItem(services.inputLine(prompt))) return *name;
    services.print(toShiftJis(kRetryMessage), Ending::kLineEnd);
  }
}

}  // namespace

Outcome selectPlayer(Game& game, RecordsFile& records) {
  ScreenServices& services = game.services;
  GameState& s = game.state;
  services.clearText();
  drawTitleTable(game, records);
  records.close();
  printAt(services, kSelectPrompt);
  printAt(services, kQuitHint);
  services.setTextColour(kPlainColour);
  printAt(services, kCredit);
  for (;;) {
    s.keyPressed = services.pollKey();
    if (isKeyOf(Action::kQuit, s.keyPressed)) return Outcome::kQuit;
    if (const std::optional<int> slot = slotDigit(s.keyPressed)) {
      s.slotNo = static_cast<float>(*slot);
      return Outcome::kPlayerChosen;
    }
    // "0" asks for registration; so does every other key.
    if (!s.keyPressed.empty()) return Outcome::kRegistration;
  }
}

Outcome registerPlayer(Game& game, RecordsFile& records) {
  ScreenServices& services = game.services;
  GameState& s = game.state;
  services.clearText();
  drawTitleTable(game, records);
  printAt(services, kSlotPrompt);
  for (;;) {
    s.keyPressed = services.pollKey();
    // Quitting leaves the records file open; the end of the program closes it.
    if (isKeyOf(Action::kQuit, s.keyPressed)) return Outcome::kQuit;
    if (const std::optional<int> slot = slotDigit(s.keyPressed)) {
      s.slotNo = static_cast<float>(*slot);
      break;
    }
  }
  s.currentName = readName(services);
  s.bestTime1 = kUnbeatenTime;
  s.bestTime2 = kUnbeatenTime;
  s.bestTime3 = kUnbeatenTime;
  records.write(static_cast<int>(s.slotNo),
                PlayerRecord{s.currentName, s.bestTime1, s.bestTime2, s.bestTime3});
  records.close();
  // A new player in the slot starts without the old one's best races.
  if (game.watch != nullptr) game.watch->slotRegistered(static_cast<int>(s.slotNo));
  return Outcome::kRegistered;
}

}  // namespace lapo
