// Running the game in a real window, live or from a recorded script, recording it if asked.
#pragma once

#include "programs/options.h"

namespace lapo {

// The exit status of the program: 0 when the game quits or the window is closed, 1 when
// there is no display or a file fails, 2 for a replay script that cannot be read.
int runWindow(const Options& options);

}  // namespace lapo
