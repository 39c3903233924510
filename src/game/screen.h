// The screens of the game flow, as they show in dumps, and sets of them (the screens that read
// a control).
#pragma once

namespace lapo {

enum class Screen { kStartUp, kSelect, kRegister, kCourse, kDrive, kRace, kResults, kQuit };

// A set of screens, one bit a screen.
using Screens = unsigned;

constexpr Screens screenBit(Screen screen) {
  return 1u << static_cast<unsigned>(screen);
}
constexpr bool screensHold(Screens screens, Screen screen) {
  return (screens & screenBit(screen)) != 0;
}

}  // namespace lapo
