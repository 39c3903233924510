// The game's controls, each once: its key, the screens that read it, its words in the help and
// on the Keys screen, its gamepad button and its group of touch keys. The screens, the ghost
// file, the letters-read note and (handed on by the program) the hosts' help, gamepad map,
// touch keys and the player's bindings all read this one table.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/screen.h"

namespace lapo {

enum class Action {
  kSteerLeft,
  kSteerRight,
  kLowGear,
  kSecondGear,
  kThirdGear,
  kTopGear,
  kStart,
  kQuit,
  kChoosePlayer,
  kNewName,
  kChooseCourse,
  kGoOn,
};

// The touch keys beside the page's screen come in groups: the steering on one side, the gears
// on the other, the quit in the bar, the digits of the menus in a pad.
enum class TouchGroup { kNone, kSteering, kGears, kQuit, kDigits };

struct Control {
  Action action;
  // How the player's bindings name it ("steer-left"); none for a control no binding takes.
  std::string_view name;
  // What the Keys screen calls it.
  std::string_view label;
  // The game's keys for it, one character each; none for a control that takes any key.
  std::string_view keys;
  Screens screens;
  // The help's line it stands on (controls with the same line share it), and the word beside
  // its key on a shared line ("1 left, 3 right").
  std::string_view help;
  std::string_view helpWord;
  // Its gamepad button by the name the hosts give it; none for the digits, which the gamepad
  // gives through its chooser.
  std::string_view button;
  TouchGroup touch;
  // The direction of the left stick that gives it too (-1 left, 1 right): its button then
  // steers as the stick does, repeating while held.
  int stick = 0;
  // Every key the screen reads for nothing else does this too.
  bool anyOtherKey = false;
};

inline constexpr Screens kMenuScreens =
    screenBit(Screen::kSelect) | screenBit(Screen::kRegister) | screenBit(Screen::kCourse);
inline constexpr Screens kRaceScreen = screenBit(Screen::kRace);

// One row an action. "q" quits every menu and gives up the race; the drive screen's "s" starts
// the race, and is the race's Low gear too.
inline constexpr Control kControls[] = {
    {Action::kSteerLeft, "steer-left", "steer left", "1", kRaceScreen, "steer", "left", "DpadLeft",
     TouchGroup::kSteering, -1},
    {Action::kSteerRight, "steer-right", "steer right", "3", kRaceScreen, "steer", "right",
     "DpadRight", TouchGroup::kSteering, 1},
    {Action::kLowGear, "gear-1", "gear 1 (Low)", "s", kRaceScreen, "gears 1 to 4", "", "A",
     TouchGroup::kGears},
    {Action::kSecondGear, "gear-2", "gear 2", "d", kRaceScreen, "gears 1 to 4", "", "B",
     TouchGroup::kGears},
    {Action::kThirdGear, "gear-3", "gear 3", "f", kRaceScreen, "gears 1 to 4", "", "X",
     TouchGroup::kGears},
    {Action::kTopGear, "gear-4", "gear 4 (Top)", "g", kRaceScreen, "gears 1 to 4", "", "Y",
     TouchGroup::kGears},
    {Action::kStart, "start", "start the race", "s", screenBit(Screen::kDrive), "start the race",
     "", "Start", TouchGroup::kGears},
    {Action::kQuit, "quit", "quit, or restart", "q",
     kMenuScreens | screenBit(Screen::kDrive) | kRaceScreen, "quit, or restart", "", "Back",
     TouchGroup::kQuit},
    {Action::kChoosePlayer, "", "choose a player", "123456789",
     screenBit(Screen::kSelect) | screenBit(Screen::kRegister), "choose in menus", "", "",
     TouchGroup::kDigits},
    {Action::kNewName, "", "register a new name", "0", screenBit(Screen::kSelect),
     "choose in menus", "", "", TouchGroup::kDigits, 0, true},
    {Action::kChooseCourse, "", "choose a course", "1234", screenBit(Screen::kCourse),
     "choose in menus", "", "", TouchGroup::kDigits},
    {Action::kGoOn, "", "go on", "", screenBit(Screen::kResults), "", "", "", TouchGroup::kNone, 0,
     true},
};

constexpr const Control& controlOf(Action action) {
  for (const Control& control : kControls) {
    if (control.action == action) return control;
  }
  return kControls[0];  // every action has its row
}

constexpr std::string_view keysOf(Action action) {
  return controlOf(action).keys;
}

// True when `key` is one of the action's keys.
bool isKeyOf(Action action, std::string_view key);
// Where `key` stands among the action's keys, from 1 (the course of "3" is 3); 0 for none.
std::size_t placeAmongKeys(Action action, std::string_view key);

// Every key a screen reads, each once, in the table's order.
std::string keysReadOn(Screen screen);
// True when the screen takes any key (some control takes every other key).
bool takesAnyKey(Screen screen);

}  // namespace lapo
