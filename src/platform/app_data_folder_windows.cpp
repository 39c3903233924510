// Asking Windows where the player's roaming application data lies.
#include <shlobj.h>
#include <windows.h>

#include <memory>

#include "platform/app_data_folder.h"

namespace lapo {

std::optional<std::filesystem::path> appDataFolder() {
  PWSTR folder = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(folder, &CoTaskMemFree);
  if (FAILED(found) || folder == nullptr) return std::nullopt;
  return std::filesystem::path(folder) / L"LAPO";
}

}  // namespace lapo
