// The command line both programs on a command line share: the options, --help and --version,
// and the run they ask for, headless or in the window.
#include "programs/command_line.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "machine/exits.h"
#include "programs/headless_runner.h"
#include "programs/options.h"

namespace lapo {

int runCommandLine(int argc, char** argv, const std::function<int(const Options&)>& runWindow) {
  // A write past the file-size limit (ulimit -f) then fails with EFBIG and is told like any other
  // write fault of the records file, instead of the signal killing the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = parseOptions(args, error);
  if (!options) {
    std::cerr << "lapo: " << error << "\nTry 'lapo --help'.\n";
    return kExitUsage;
  }
  if (options->help) {
    std::cout << usageText();
    return 0;
  }
  if (options->version) {
    std::cout << "lapo " << LAPO_VERSION << '\n';
    return 0;
  }
  return options->headless ? runHeadless(*options) : runWindow(*options);
}

}  // namespace lapo
