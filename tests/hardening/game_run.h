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
#include "hosts/script.h"
#include "hosts/script_host.h"
#include "machine/charset.h"
#include "support/headless.h"

namespace lapo::testing {

inline const std::filesystem::path kRecordsPath = "lapo.dat";

// The game opens "lapo.dat" in the current directory, so each run works in a directory of
// its own and the test's directory is given back afterwards.
class InScratchWorkingDir {
 public:
  InScratchWorkingDir() : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~InScratchWorkingDir() { std::filesystem::current_path(before_); }
  InScratchWorkingDir(const InScratchWorkingDir&) = delete;
  InScratchWorkingDir& operator=(const InScratchWorkingDir&) = delete;
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScratchDir dir_;
  std::filesystem::path before_;
};

// The records file as it lies in the current directory, or nothing when there is none.
inline std::optional<std::vector<std::uint8_t>> recordsOnDisk() {
  if (!std::filesystem::exists(kRecordsPath)) return std::nullopt;
  std::ifstream in(kRecordsPath, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void putRecordsOnDisk(const std::string& bytes) {
  std::ofstream(kRecordsPath, std::ios::binary | std::ios::trunc) << bytes;
}

// A record as it lies in the file: the name followed by spaces, three times of 1000.0.
inline std::string registeredRecord(const std::string& name) {
  std::string bytes(128, '\0');
  bytes.replace(0, 20, (name + std::string(20, ' ')).substr(0, 20));
  const char thousand[] = {0, 0, 0, 0, 0, 0x40, static_cast<char>(0x8F), 0x40};
  for (int t = 0; t < 3; ++t) bytes.replace(static_cast<std::size_t>(20 + 8 * t), 8, thousand, 8);
  return bytes;
}

struct InProcessRun {
  RunResult result;
  std::string screenMessage;  // row 24 of the text layer as the game ended, UTF-8
  std::string stderrText;
};

// Plays the script in the current directory. `setUp` sees the records file before the game starts.
inline InProcessRun playInProcess(const Script& script,
                                  const std::function<void(RecordsFile&)>& setUp = {}) {
  ScriptHost host(script, std::filesystem::current_path());
  InProcessRun run;
  std::ostringstream errors;
  std::streambuf* const realErrors = std::cerr.rdbuf(errors.rdbuf());
  const auto readMessage = [&run](const Machine& machine) {
    std::string row;
    for (int column = 1; column <= kTextColumns; ++column) {
      row += static_cast<char>(machine.text.cell(24, column).byte);
    }
    run.screenMessage = fromShiftJis(row);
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
