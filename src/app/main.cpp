// The program: reads the command line and runs the game in a window or headless.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/run_game.h"
#include "app/window_runner.h"

int main(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) then fails with EFBIG and is told like any other
  // write fault of the records file, instead of the signal killing the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = lapo::parseOptions(args, error);
  if (!options) {
    std::cerr << "lapo: " << error << "\nTry 'lapo --help'.\n";
    return lapo::kExitUsage;
  }
  if (options->help) {
    std::cout << lapo::usageText();
    return 0;
  }
  if (options->version) {
    std::cout << "lapo " << LAPO_VERSION << '\n';
    return 0;
  }
  return options->headless ? lapo::runHeadless(*options) : lapo::runWindow(*options);
}
