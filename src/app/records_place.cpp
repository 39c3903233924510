// Where the records file lies, and the making of its directory.
#include "app/records_place.h"

#include <system_error>

namespace lapo {

std::optional<std::filesystem::path> recordsPath(const std::string& recordsDir,
                                                 std::string& error) {
  if (recordsDir.empty()) return std::filesystem::path(kRecordsFileName);
  const std::filesystem::path dir(recordsDir);
  std::error_code failure;
  std::filesystem::create_directories(dir, failure);
  if (!failure && !std::filesystem::is_directory(dir, failure)) {
    failure = std::make_error_code(std::errc::not_a_directory);
  }
  if (failure) {
    error = "cannot make the records directory " + dir.string() + ": " + failure.message();
    return std::nullopt;
  }
  return dir / kRecordsFileName;
}

}  // namespace lapo
