// Running the game from a script.
#include "programs/headless_runner.h"

#include <iostream>

#include "app/run_game.h"
#include "hosts/script_host.h"
#include "programs/records_place.h"

namespace lapo {

int runHeadless(const Options& options) {
  Script script;
  try {
    script = loadScript(options.script);
  } catch (const ScriptError& error) {
    std::cerr << "lapo: " << error.what() << '\n';
    return kExitUsage;
  }
  const std::filesystem::path dumpDir = options.dumpDir.empty() ? "." : options.dumpDir;
  std::error_code ignored;
  if (!std::filesystem::is_directory(dumpDir, ignored)) {
    std::cerr << "lapo: the dump directory " << dumpDir << " does not exist\n";
    return kExitUsage;
  }
  std::string error;
  const auto records = recordsPath(options, error);
  if (!records) {
    std::cerr << "lapo: " << error << '\n';
    return kExitFatal;
  }
  ScriptHost host(std::move(script), dumpDir, options.realtime);
  int status = 0;
  const auto writeEnd = [&host, &status](const Machine& machine) {
    try {
      host.writeDump("end", machine);
    } catch (const std::exception& failure) {
      std::cerr << "lapo: " << failure.what() << '\n';
      status = kExitFatal;
    }
  };
  const RunResult result =
      runGame(host, writeEnd, {}, RunSettings{options.ghost, *records, options.rivals});
  if (result.inputEnded) std::cerr << "lapo: the script ran out\n";
  return status != 0 && result.status == 0 ? status : result.status;
}

}  // namespace lapo
