// The window (first cut: not yet there).
#include "app/window_runner.h"

#include <iostream>

#include "app/run_game.h"

namespace lapo {

int runWindow(const Options& /*options*/) {
  std::cerr << "lapo: this build has no window yet; run it with --headless --script FILE\n";
  return kExitFatal;
}

}  // namespace lapo
