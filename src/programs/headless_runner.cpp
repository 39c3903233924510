// Running the game from a script.
#include "programs/headless_runner.h"

#include <iostream>

#include "app/run_game.h"
#include "headless/script_host.h"
#include "machine/terminal_text.h"
#include "machine/utf8_path.h"
#include "programs/keys_file.h"
#include "programs/records_place.h"

namespace lapo {

namespace {

// Its lines hold the script's items and the names of files as given: shown escaped.
void tell(std::string_view line) {
  std::cerr << "lapo: " << terminalText(line) << '\n';
}

}  // namespace

int runHeadless(const Options& options) {
  Script script;
  try {
    script = loadScript(options.script);
  } catch (const ScriptError& error) {
    tell(error.what());
    return kExitUsage;
  }
  const std::filesystem::path dumpDir = options.dumpDir.empty() ? "." : options.dumpDir;
  std::error_code ignored;
  if (!std::filesystem::is_directory(dumpDir, ignored)) {
    tell("the dump directory \"" + utf8Text(dumpDir) + "\" does not exist");
    return kExitUsage;
  }
  std::string error;
  // The script's keys are typed on the keyboard that a keys file describes.
  std::optional<KeyBindings> bindings;
  if (!options.keysFile.empty() && !(bindings = loadKeysFile(options.keysFile, error))) {
    tell(error);
    return kExitUsage;
  }
  const auto records = recordsPath(options, error);
  if (!records) {
    tell(error);
    return kExitFatal;
  }
  ScriptHost host(std::move(script), dumpDir, options.realtime);
  if (bindings) host.setBindings(*bindings);
  int status = 0;
  const auto writeEnd = [&host, &status](const Machine& machine) {
    try {
      host.writeDump("end", machine);
    } catch (const std::exception& failure) {
      tell(failure.what());
      status = kExitFatal;
    }
  };
  const RunResult result = runGame(
      host, writeEnd, {},
      RunSettings{.ghost = options.ghost, .recordsPath = *records, .rivals = options.rivals});
  if (result.inputEnded) tell("the script ran out");
  return status != 0 && result.status == 0 ? status : result.status;
}

}  // namespace lapo
