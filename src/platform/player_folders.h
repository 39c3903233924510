// The player's own folders for the game on this system: the data folder (the records of
// --user-records, with their ghosts) and the settings folder (the window's settings file). One
// function a platform says where they are; whoever keeps a file there makes the folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lapo {

struct PlayerFolders {
  std::optional<std::filesystem::path> data;
  std::optional<std::filesystem::path> settings;
  // Why the data folder is missing, for the messages: "neither XDG_DATA_HOME nor HOME is set".
  std::string missing;
};

// This player's folders: %APPDATA%\LAPO for both on Windows, as Windows names the roaming
// application data; elsewhere as the desktop's rules say, from the environment.
PlayerFolders playerFolders();

#ifndef _WIN32
// The desktop's rules: $XDG_DATA_HOME/lapo or else ~/.local/share/lapo, $XDG_CONFIG_HOME/lapo or
// else ~/.config/lapo; a variable that is missing, empty or not absolute counts for nothing.
PlayerFolders desktopFolders(const char* xdgDataHome, const char* xdgConfigHome, const char* home);
#endif

}  // namespace lapo
