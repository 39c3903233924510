// Replacing a file whole on Windows: the C library's rename does not replace a file that is
// there, and a folder cannot be synced, so the move itself is written through to the disk.
#include <windows.h>

#include <system_error>

#include "roster/file_replace.h"

namespace lapo {

namespace {

std::string windowsError(DWORD error) {
  return std::error_code(static_cast<int>(error), std::system_category()).message();
}

bool writeAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    const DWORD ask = left > MAXDWORD ? MAXDWORD : static_cast<DWORD>(left);
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, ask, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

}  // namespace

bool replaceFile(const std::filesystem::path& path, const std::string& bytes, std::string& why) {
  std::filesystem::path fresh = path;
  fresh += L".new";
  const HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    why = windowsError(GetLastError());
    return false;
  }
  const bool written = writeAll(file, bytes) && FlushFileBuffers(file);
  const DWORD writeError = GetLastError();
  const bool closed = CloseHandle(file);
  if (!written || !closed ||
      !MoveFileExW(fresh.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    why = windowsError(written && closed ? GetLastError() : writeError);
    DeleteFileW(fresh.c_str());
    return false;
  }
  return true;
}

}  // namespace lapo
