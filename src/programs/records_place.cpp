// Where the records file lies, and the making of its directory.
#include "programs/records_place.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "machine/utf8_path.h"
#include "platform/app_data_folder.h"

namespace lapo {

std::optional<std::filesystem::path> recordsPath(const std::string& recordsDir,
                                                 std::string& error) {
  if (recordsDir.empty()) return std::filesystem::path(kRecordsFileName);
  const std::filesystem::path dir = pathFromUtf8(recordsDir);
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

std::optional<std::filesystem::path> userRecordsDir(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute()) {
    return std::filesystem::path(xdgDataHome) / "lapo";
  }
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::filesystem::path(home) / ".local" / "share" / "lapo";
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
  if (!options.userRecords && !keptAside) return recordsPath(options.recordsDir, error);
  const auto dir = appDataFolder();
  if (!dir) {
    error = keptAside ? "cannot keep the records here, and Windows names no application data folder"
                      : "cannot find the data folder for --user-records: Windows names no "
                        "application data folder";
    return std::nullopt;
  }
#else
  if (!options.userRecords) return recordsPath(options.recordsDir, error);
  const auto dir = userRecordsDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!dir) {
    error = "cannot find the data folder for --user-records: neither XDG_DATA_HOME nor HOME is set";
    return std::nullopt;
  }
#endif
  return recordsPath(utf8Text(*dir), error);
}

}  // namespace lapo
