// The command line both programs on a command line share: the options, --help and --version,
// and the run they ask for, headless or in the window.
#include "programs/command_line.h"

#include <iostream>
#include <string>
#include <vector>

#include "hosts/program_start.h"
#include "machine/exits.h"
#include "programs/headless_runner.h"
#include "programs/options.h"

namespace lapo {

int runCommandLine(int argc, char** argv, const std::function<int(const Options&)>& runWindow) {
  const std::vector<std::string> args = startProgram(argc, argv);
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
