// Where the records file lies: "lapo.dat" in the current directory, as it always has, or in
// the directory that --records-dir names (or --user-records, the player's data folder), which
// is made when it is missing. On Windows a game started from a folder it cannot write (Program
// Files) keeps them in the player's data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "programs/options.h"
#include "roster/records_file.h"

namespace lapo {

// The path of the records file, or nothing and a message when the directory cannot be made.
std::optional<std::filesystem::path> recordsPath(const std::filesystem::path& recordsDir,
                                                 std::string& error);

// Whether a new file can be made in `dir`: a folder's permissions (Windows' access lists above
// all) are known only by trying, with a probe file that is removed at once.
bool folderTakesNewFiles(const std::filesystem::path& dir);

// Where the options put the records: --user-records, --records-dir, or the current directory.
std::optional<std::filesystem::path> recordsPath(const Options& options, std::string& error);

}  // namespace lapo
