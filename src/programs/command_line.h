// The command line of the native program and of the browser build's Node program: the same
// options, help and version, the headless runner, and the window where the program has one.
#pragma once

#include <functional>

#include "programs/options.h"

namespace lapo {

// The exit status of the program for its command line; `runWindow` plays a run that is not
// headless, and is empty in a build with no window (its --help then leaves the window out).
int runCommandLine(int argc, char** argv, const std::function<int(const Options&)>& runWindow);

}  // namespace lapo
