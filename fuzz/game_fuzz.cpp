// Fuzzes whole games: any records file of up to 255 bytes and any run of keys (the keys of
// every screen, names with two-byte characters, idle polls) must end in a quit or the end of
// the script, never a crash or a fatal error, and leave a records file that a game can read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/run_game.h"
#include "headless/script.h"
#include "headless/script_host.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fault(const char* what, long detail) {
  std::fprintf(stderr, "%s (%ld)\n", what, detail);
  std::abort();
}

// The keys that mean something somewhere, and a few that mean nothing; a two-byte character
// and the control keys of the line input.
const std::string kKeys[] = {"1",  "2", "3",  "4",    "5",    "9",  "0",        "q",
                             "Q",  "s", "d",  "f",    "g",    "x",  "R",        " ",
                             "\"", ",", "\r", "\x08", "\x1b", "\t", "\x82\xa0", "\x81\x40"};
constexpr std::size_t kKeyCount = std::size(kKeys);
constexpr std::int64_t kMostIdlePolls = 64;

// One unit per byte: a key, or (from kKeyCount on) that many idle polls.
lapo::Script scriptOf(const std::uint8_t* data, std::size_t size) {
  lapo::Script script;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t pick = data[i] % (kKeyCount + kMostIdlePolls);
    if (pick < kKeyCount) {
      script.push_back({lapo::ScriptUnit::Kind::kKey, kKeys[pick], 0});
    } else {
      script.push_back(
          {lapo::ScriptUnit::Kind::kIdle, {}, static_cast<std::int64_t>(pick - kKeyCount + 1)});
    }
  }
  return script;
}

// The game keeps its records in a scratch folder of this process, named to it by the run's
// settings: the working directory stays as it was, so corpus paths are taken as given.
const fs::path& recordsFolder() {
  static const fs::path folder = [] {
    const fs::path shm = "/dev/shm";
    const fs::path base = fs::is_directory(shm) ? shm : fs::temp_directory_path();
    return base / ("lapo_game_fuzz_" + std::to_string(::getpid()));
  }();
  return folder;
}

lapo::RunSettings scratchSettings() {
  lapo::RunSettings settings;
  settings.recordsPath = recordsFolder() / lapo::kRecordsFileName;
  return settings;
}

void putFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fs::create_directories(recordsFolder());
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(recordsFolder(), ignored);
  });
  return 0;
}

// The first byte says how many of the next bytes are the records file; the rest are keys.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t fileLength = std::min<std::size_t>(data[0], size - 1);
  static const lapo::RunSettings settings = scratchSettings();
  putFile(settings.recordsPath, data + 1, fileLength);
  const std::size_t keysAt = 1 + fileLength;

  lapo::ScriptHost host(scriptOf(data + keysAt, size - keysAt), recordsFolder());
  const lapo::RunResult result = lapo::runGame(host, {}, {}, settings);
  if (result.status != 0 && result.status != lapo::kExitInputEnded) {
    fault("the game ended with a fatal error", result.status);
  }
  const auto length = static_cast<long>(fs::file_size(settings.recordsPath));
  if (length > 9 * 128 && length != static_cast<long>(fileLength)) {
    fault("the records file grew past record 9", length);
  }
  return 0;
}
