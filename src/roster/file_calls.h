// The system calls under the records file, gathered in one replaceable set so that a test can
// make any of them fail the way a full disk or a broken device would.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace lapo {

#ifdef _WIN32
// Windows hands descriptors to child programs unless told not to, and its default text mode
// would write each "\n" of a record as "\r\n".
inline constexpr int kOpenOwnFlags = O_BINARY | O_NOINHERIT;
#else
inline constexpr int kOpenOwnFlags = O_CLOEXEC;
#endif

// Each call behaves as its namesake: -1 with errno set on failure. Paths are UTF-8.
struct FileCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, void* buffer, std::size_t count, off_t offset)> pread;
  std::function<ssize_t(int fd, const void* buffer, std::size_t count, off_t offset)> pwrite;
  std::function<int(int fd)> fdatasync;
  std::function<int(int fd, off_t length)> ftruncate;
  std::function<int(int fd, struct stat* status)> fstat;
  std::function<int(int fd)> close;
};

// The real calls of the operating system.
FileCalls systemFileCalls();

}  // namespace lapo
