// The system calls behind the records file on Windows: wide-character opens from UTF-8 paths,
// reads and writes at an offset by seeking first, and the C library's flush to the disk.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <string>

#include "roster/file_calls.h"

namespace lapo {

namespace {

std::wstring widePath(const char* path) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length);
  wide.pop_back();  // the terminating zero MultiByteToWideChar counts
  return wide;
}

unsigned int chunk(std::size_t count) {
  return count > INT_MAX ? INT_MAX : static_cast<unsigned int>(count);
}

// The file is used by one thread, so a seek and a read or write are as good as pread/pwrite.
bool seekTo(int fd, off_t offset) {
  return _lseeki64(fd, offset, SEEK_SET) == offset;
}

}  // namespace

FileCalls systemFileCalls() {
  FileCalls calls;
  calls.open = [](const char* path, int flags, mode_t mode) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
      errno = EINVAL;
      return -1;
    }
    return ::_wopen(wide.c_str(), flags, mode);
  };
  calls.pread = [](int fd, void* buffer, std::size_t count, off_t offset) -> ssize_t {
    if (!seekTo(fd, offset)) return -1;
    return ::_read(fd, buffer, chunk(count));
  };
  calls.pwrite = [](int fd, const void* buffer, std::size_t count, off_t offset) -> ssize_t {
    if (!seekTo(fd, offset)) return -1;
    return ::_write(fd, buffer, chunk(count));
  };
  calls.fdatasync = [](int fd) { return ::_commit(fd); };
  calls.ftruncate = [](int fd, off_t length) {
    const errno_t error = ::_chsize_s(fd, length);
    if (error == 0) return 0;
    errno = error;
    return -1;
  };
  calls.fstat = [](int fd, struct stat* status) { return ::fstat(fd, status); };
  calls.close = [](int fd) { return ::_close(fd); };
  return calls;
}

}  // namespace lapo
