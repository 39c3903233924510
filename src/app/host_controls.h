// What the hosts learn of the game's controls, all from its controls table: each control's
// keys, words and button for the help, the Keys screen and the gamepad, and the digits of the
// gamepad's chooser. The program hands them to its host.
#pragma once

#include "hosts/key_bindings.h"

namespace lapo {

HandedControls handedControls();

// The game's own keys and buttons for its controls.
inline KeyBindings gameBindings() {
  return KeyBindings(handedControls());
}

}  // namespace lapo
