// Replacing a small file whole, so that a crash leaves the old file or the new one: the bytes go
// to a new file beside it, are synced to the disk, and the new file is renamed over the old.
#pragma once

#include <filesystem>
#include <string>

namespace lapo {

// True when done; otherwise false with the system's reason in `why` and the old file kept.
bool replaceFile(const std::filesystem::path& path, const std::string& bytes, std::string& why);

}  // namespace lapo
