// The command line both programs on a command line share: the options, --help and --version,
// and the run they ask for, headless or in the window.
#include "programs/command_line.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/ghost_check.h"
#include "machine/exits.h"
#include "machine/terminal_text.h"
#include "platform/program_start.h"
#include "programs/clip_runner.h"
#include "programs/headless_runner.h"
#include "programs/options.h"

namespace lapo {

int runCommandLine(int argc, char** argv, const std::function<int(const Options&)>& runWindow) {
  const std::vector<std::string> args = startProgram(argc, argv);
  std::string error;
  const auto options = parseOptions(args, error);
  if (!options) {
    const std::string told = "lapo: " + terminalText(error) + "\nTry 'lapo --help'.\n";
    std::cerr << told;
    showStartError(told);
    return kExitUsage;
  }
  const bool withWindow = static_cast<bool>(runWindow);
  if (options->help) {
    std::cout << usageText(withWindow);
    return 0;
  }
  if (options->version) {
    std::cout << "lapo " << LAPO_VERSION << '\n';
    return 0;
  }
  if (!options->ghostChecks.empty()) {
    return runGhostChecks(options->ghostChecks, options->json, std::cout);
  }
  if (!options->clipFile.empty()) return runClip(*options);
  if (options->headless) return runHeadless(*options);
  if (!withWindow) {
    std::cerr << "lapo: this build has no window; run it with --headless --script FILE, or play "
                 "it on its web page\n";
    return kExitFatal;
  }
  return runWindow(*options);
}

}  // namespace lapo
