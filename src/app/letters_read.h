// The letters each screen reads while it polls. An upper-case letter is a different key, which
// the screen does not know; the host tells the player that Caps Lock is on when one of these
// comes in upper case.
#pragma once

#include <string>

#include "game/game.h"

namespace lapo {

// In lower case; none for a screen that reads no letter, or takes any key alike.
std::string lettersReadOn(Screen screen);

}  // namespace lapo
