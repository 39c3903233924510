// What the screens ask of the controls table.
#include "game/controls.h"

namespace lapo {

bool isKeyOf(Action action, std::string_view key) {
  return placeAmongKeys(action, key) != 0;
}

std::size_t placeAmongKeys(Action action, std::string_view key) {
  if (key.size() != 1) return 0;
  const std::size_t at = keysOf(action).find(key[0]);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string keysReadOn(Screen screen) {
  std::string keys;
  for (const Control& control : kControls) {
    if (!screensHold(control.screens, screen)) continue;
    for (const char key : control.keys) {
      if (keys.find(key) == std::string::npos) keys += key;
    }
  }
  return keys;
}

bool takesAnyKey(Screen screen) {
  for (const Control& control : kControls) {
    if (control.anyOtherKey && screensHold(control.screens, screen)) return true;
  }
  return false;
}

}  // namespace lapo
