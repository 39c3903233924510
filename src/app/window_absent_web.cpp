// The browser build's headless runner has no window to open: Node runs it headless only, and
// the game's window in a browser is the page.
#include <iostream>

#include "app/window_runner.h"
#include "machine/exits.h"

namespace lapo {

int runWindow(const Options& /*options*/) {
  std::cerr << "lapo: this build has no window; run it with --headless --script FILE, or play "
               "it on its web page\n";
  return kExitFatal;
}

}  // namespace lapo
