// Making a clip from the command line: the race filmed, then the file written whole or not at all.
#include "programs/clip_runner.h"

#include <iostream>
#include <optional>
#include <random>

#include "app/race_clip.h"
#include "headless/gif_clip.h"
#include "machine/exits.h"
#include "machine/terminal_text.h"
#include "machine/utf8_path.h"
#include "programs/records_place.h"
#include "roster/ghost_store.h"

namespace lapo {

namespace {

void tell(std::string_view line) {
  std::cerr << "lapo: " << terminalText(line) << '\n';
}

// A folder of the run's own under the system's temporary folder, removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const auto candidate = base / ("lapo-clip-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The records file the options name, as a headless run would use it, without making its folder.
std::optional<std::filesystem::path> recordsToRead(const Options& options, std::string& error) {
  if (options.userRecords) return recordsPath(options, error);
  if (!options.recordsDir.empty()) return options.recordsDir / kRecordsFileName;
  return std::filesystem::path(kRecordsFileName);
}

// The records and the ghosts beside them, copied into `scratch`: the game of a script writes
// its results there, never into the player's own.
std::filesystem::path copyRecords(const std::filesystem::path& records,
                                  const std::filesystem::path& scratch) {
  std::filesystem::path copy = scratch / kRecordsFileName;
  std::error_code missing;
  if (std::filesystem::is_regular_file(records, missing)) {
    std::filesystem::copy_file(records, copy);
  }
  const std::filesystem::path ghosts = records.parent_path() / kGhostFolder;
  if (std::filesystem::is_directory(ghosts, missing)) {
    std::filesystem::copy(ghosts, scratch / kGhostFolder, std::filesystem::copy_options::recursive);
  }
  return copy;
}

std::string makeClip(const Options& options, const ClipSettings& settings) {
  if (!options.fromGhost.empty()) {
    return ghostClip(options.fromGhost, options.rivals, tellRivalOnTerminal, settings);
  }
  Script script = loadScript(options.fromScript);
  std::string error;
  const auto records = recordsToRead(options, error);
  if (!records) throw ClipRefused(error);
  const ScratchFolder scratch;
  RunSettings run{.ghost = options.ghost,
                  .recordsPath = copyRecords(*records, scratch.path()),
                  .rivals = options.rivals};
  return scriptClip(std::move(script), std::move(run), settings);
}

}  // namespace

int runClip(const Options& options) {
  if (!clipsWritten()) {
    tell("this build writes no clips");
    return kExitFatal;
  }
  const ClipSettings settings{.fps = options.fps != 0 ? options.fps : kDefaultClipRate,
                              .scale = options.scale != 0 ? options.scale : 1,
                              .flicker = options.flicker};
  std::string bytes;
  try {
    bytes = makeClip(options, settings);
  } catch (const ScriptError& error) {
    tell(error.what());
    return kExitUsage;
  } catch (const std::exception& error) {
    tell(error.what());
    return kExitFatal;
  }
  try {
    writeWholeFile(options.clipFile, bytes);
  } catch (const std::exception& error) {
    tell(error.what());
    return kExitFatal;
  }
  return 0;
}

}  // namespace lapo
