// Running the game in a real window.
#pragma once

#include "app/options.h"

namespace lapo {

int runWindow(const Options& options);

}  // namespace lapo
