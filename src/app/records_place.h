// Where the records file lies: "lapo.dat" in the current directory, as it always has, or in
// the directory that --records-dir names, which is made when it is missing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lapo {

inline constexpr const char* kRecordsFileName = "lapo.dat";

// The path of the records file, or nothing and a message when the directory cannot be made.
std::optional<std::filesystem::path> recordsPath(const std::string& recordsDir, std::string& error);

}  // namespace lapo
