// The player's folders on Windows: the game's folder in the roaming application data, named by
// Windows in UTF-16, so that a user name in Japanese reaches the path whole.
#include <shlobj.h>
#include <windows.h>

#include <memory>

#include "platform/player_folders.h"

namespace lapo {

PlayerFolders playerFolders() {
  PWSTR folder = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(folder, &CoTaskMemFree);
  PlayerFolders folders;
  if (FAILED(found) || folder == nullptr) {
    folders.missing = "Windows names no application data folder";
    return folders;
  }
  const std::filesystem::path game = std::filesystem::path(folder) / L"LAPO";
  folders.data = game;
  folders.settings = game;
  return folders;
}

}  // namespace lapo
