// The browser build's program for Node: the same command line, headless only; the game's window
// in a browser is the page.
#include "programs/command_line.h"

int main(int argc, char** argv) {
  return lapo::runCommandLine(argc, argv, {});
}
