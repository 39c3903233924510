// The screen whose key is followed at once by a typed line: the registration's slot, then the
// new name. A host that takes a line otherwise than it polls keys (through an input method) takes
// text already there, so that a name typed right after the slot's digit is kept whole.
#pragma once

#include "game/game.h"

namespace lapo {

bool lineFollowsOn(Screen screen);

}  // namespace lapo
