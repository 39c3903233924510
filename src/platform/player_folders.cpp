// The player's folders on the desktops that follow the XDG rules (Windows has
// player_folders_windows.cpp).
#include "platform/player_folders.h"

#include <cstdlib>

#include "machine/utf8_path.h"

namespace lapo {

namespace {

// The folder a variable names, when it names one from the root.
std::optional<std::filesystem::path> absoluteFolder(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path folder = pathFromUtf8(value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

}  // namespace

PlayerFolders desktopFolders(const char* xdgDataHome, const char* xdgConfigHome, const char* home) {
  const auto homeFolder = absoluteFolder(home);
  PlayerFolders folders;
  if (const auto data = absoluteFolder(xdgDataHome)) {
    folders.data = *data / "lapo";
  } else if (homeFolder) {
    folders.data = *homeFolder / ".local" / "share" / "lapo";
  } else {
    folders.missing = "neither XDG_DATA_HOME nor HOME is set";
  }
  if (const auto config = absoluteFolder(xdgConfigHome)) {
    folders.settings = *config / "lapo";
  } else if (homeFolder) {
    folders.settings = *homeFolder / ".config" / "lapo";
  }
  return folders;
}

PlayerFolders playerFolders() {
  return desktopFolders(std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"),
                        std::getenv("HOME"));
}

}  // namespace lapo
