// The real system calls behind the records file (POSIX; Windows has file_calls_windows.cpp).
#include "roster/file_calls.h"

#include <unistd.h>

namespace lapo {

FileCalls systemFileCalls() {
  FileCalls calls;
  calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
  calls.pread = [](int fd, void* buffer, std::size_t count, off_t offset) {
    return ::pread(fd, buffer, count, offset);
  };
  calls.pwrite = [](int fd, const void* buffer, std::size_t count, off_t offset) {
    return ::pwrite(fd, buffer, count, offset);
  };
  calls.fdatasync = [](int fd) { return ::fdatasync(fd); };
  calls.ftruncate = [](int fd, off_t length) { return ::ftruncate(fd, length); };
  calls.fstat = [](int fd, struct stat* status) { return ::fstat(fd, status); };
  calls.close = [](int fd) { return ::close(fd); };
  return calls;
}

}  // namespace lapo
