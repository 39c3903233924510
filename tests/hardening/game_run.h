// Whole games played in this process: the real game flow on the script host, in a scratch
// working directory of its own, with the message of a fatal end and the records file after it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "game/game.h"
#include "headless/script.h"
#include "headless/script_host.h"
#include "machine/charset.h"
#include "support/headless.h"
#include "support/records_bytes.h"

namespace lapo::testing {

inline const std::filesystem::path kRecordsPath = "lapo.dat";

// The records file as it lies in the current directory, or nothing when there is none.
inline std::optional<std::vector<std::uint8_t>> recordsOnDisk() {
  if (!std::filesystem::exists(kRecordsPath)) return std::nullopt;
  return readBytes(kRecordsPath);
}

inline void putRecordsOnDisk(const std::string& bytes) {
  std::ofstream(kRecordsPath, std::ios::binary | std::ios::trunc) << bytes;
}

struct InProcessRun {
  RunResult result;
  std::string screenMessage;  // rows 1-24 of the text layer as the game ended, UTF-8, joined
  std::string stderrText;
};

// Plays the script in the current directory. `setUp` sees the records file before the game starts.
inline InProcessRun playInProcess(const Script& script,
                                  const std::function<void(RecordsFile&)>& setUp = {}) {
  ScriptHost host(script, std::filesystem::current_path());
  InProcessRun run;
  std::ostringstream errors;
  std::streambuf* const realErrors = std::cerr.rdbuf(errors.rdbuf());
  // Each row without the blanks at its ends, the rows joined by one blank: a message broken
  // over the last rows reads as one line again.
  const auto readMessage = [&run](const Machine& machine) {
    for (int line = 1; line <= 24; ++line) {
      std::string row;
      for (int column = 1; column <= kTextColumns; ++column) {
        row += static_cast<char>(machine.text.cell(line, column).byte);
      }
      const std::size_t first = row.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      row = row.substr(first, row.find_last_not_of(' ') - first + 1);
      run.screenMessage += (run.screenMessage.empty() ? "" : " ") + fromShiftJis(row);
    }
  };
  try {
    run.result = runGame(host, readMessage, setUp);
  } catch (...) {
    std::cerr.rdbuf(realErrors);
    throw;
  }
  std::cerr.rdbuf(realErrors);
  run.stderrText = errors.str();
  return run;
}

inline InProcessRun playInProcess(const std::string& scriptText,
                                  const std::function<void(RecordsFile&)>& setUp = {}) {
  return playInProcess(parseScript(scriptText), setUp);
}

}  // namespace lapo::testing
