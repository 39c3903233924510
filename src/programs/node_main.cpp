// The browser build's program for Node: the same command line, headless only; the game's window
// in a browser is the page.
#include <iostream>

#include "machine/exits.h"
#include "programs/command_line.h"

namespace {

int noWindow(const lapo::Options& /*options*/) {
  std::cerr << "lapo: this build has no window; run it with --headless --script FILE, or play "
               "it on its web page\n";
  return lapo::kExitFatal;
}

}  // namespace

int main(int argc, char** argv) {
  return lapo::runCommandLine(argc, argv, noWindow);
}
