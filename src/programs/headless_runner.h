// The headless runner: the whole game with no window and no sound, keys from a script, and
// dump sets of what the screen and the game hold.
#pragma once

#include "programs/options.h"

namespace lapo {

int runHeadless(const Options& options);

}  // namespace lapo
