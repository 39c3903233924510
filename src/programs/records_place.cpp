// Where the records file lies, and the making of its directory.
#include "programs/records_place.h"

#include <fstream>
#include <system_error>

#include "machine/utf8_path.h"
#include "platform/player_folders.h"

namespace lapo {

std::optional<std::filesystem::path> recordsPath(const std::filesystem::path& dir,
                                                 std::string& error) {
  if (dir.empty()) return std::filesystem::path(kRecordsFileName);
  std::error_code failure;
  std::filesystem::create_directories(dir, failure);
  if (!failure && !std::filesystem::is_directory(dir, failure)) {
    failure = std::make_error_code(std::errc::not_a_directory);
  }
  if (failure) {
    error = "cannot make the records directory " + wholePathText(dir) + ": " + failure.message();
    return std::nullopt;
  }
  return dir / kRecordsFileName;
}

bool folderTakesNewFiles(const std::filesystem::path& dir) {
  const std::filesystem::path probe = dir / ".lapo-write-probe";
  std::error_code failure;
  const bool wasThere = std::filesystem::exists(probe, failure);
  if (failure) return false;
  bool written = false;
  {
    std::ofstream file(probe, std::ios::app);
    written = file.good();
  }
  if (written && !wasThere) std::filesystem::remove(probe, failure);
  return written;
}

std::optional<std::filesystem::path> recordsPath(const Options& options, std::string& error) {
#ifdef _WIN32
  // The installed game, started from Program Files, cannot keep lapo.dat beside it; the unzipped
  // game keeps it in its own folder, as everywhere.
  const bool keptAside = !options.userRecords && options.recordsDir.empty() &&
                         !folderTakesNewFiles(std::filesystem::path(L"."));
#else
  const bool keptAside = false;
#endif
  if (!options.userRecords && !keptAside) return recordsPath(options.recordsDir, error);
  const PlayerFolders folders = playerFolders();
  if (!folders.data) {
    error = keptAside ? "cannot keep the records here, and " + folders.missing
                      : "cannot find the data folder for --user-records: " + folders.missing;
    return std::nullopt;
  }
  return recordsPath(*folders.data, error);
}

}  // namespace lapo
