// The game's folder in the player's roaming application data on Windows, %APPDATA%\LAPO, for
// the records of --user-records and the window's settings (made when it is missing).
#pragma once

#include <filesystem>
#include <optional>

namespace lapo {

#ifdef _WIN32
std::optional<std::filesystem::path> appDataFolder();
#endif

}  // namespace lapo
