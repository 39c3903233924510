// The program: reads the command line and runs the game in a window or headless.
#include "programs/command_line.h"
#include "programs/window_runner.h"

int main(int argc, char** argv) {
  return lapo::runCommandLine(argc, argv, lapo::runWindow);
}
