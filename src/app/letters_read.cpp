// The letters of each screen.
#include "app/letters_read.h"

#include "race/race_rules.h"

namespace lapo {

namespace {

// "q" quits every menu and gives up the race; the drive screen's "s" starts the race.
constexpr char kQuitLetter[] = "q";
constexpr char kStartLetter[] = "s";

std::string raceLetters() {
  std::string letters = kQuitLetter;
  for (const Gear& gear : kGearTable) letters += gear.key;
  return letters;
}

}  // namespace

std::string lettersReadOn(Screen screen) {
  switch (screen) {
    case Screen::kSelect:
    case Screen::kRegister:  // the slot; the name that follows is typed, and takes any letter
    case Screen::kCourse:
      return kQuitLetter;
    case Screen::kDrive:
      return std::string(kQuitLetter) + kStartLetter;
    case Screen::kRace:
      return raceLetters();
    case Screen::kStartUp:  // the intro drops what is typed
    case Screen::kResults:  // any key goes on
    case Screen::kQuit:
      break;
  }
  return {};
}

void tellLettersRead(const Game& game) {
  game.services.machine().lettersRead = [&game] { return lettersReadOn(game.current); };
}

}  // namespace lapo
