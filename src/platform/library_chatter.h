// Keeps what the libraries under SDL print straight onto stderr (the display and sound
// back-ends they probe at start-up) off the player's terminal, unless --verbose asks for it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace lapo {

#ifdef _WIN32
inline constexpr const char* kNullDevice = "NUL";
inline constexpr int kNullDeviceFlags = O_WRONLY | O_NOINHERIT;
#else
inline constexpr const char* kNullDevice = "/dev/null";
inline constexpr int kNullDeviceFlags = O_WRONLY | O_CLOEXEC;
#endif

// While the owner holds it, file descriptor 2 goes to the null device; `release` (or the owner's
// end) gives stderr back, so the game's own messages always reach the terminal.
class LibraryChatterMuffle {
 public:
  explicit LibraryChatterMuffle(bool muffle) {
    if (!muffle) return;
    saved_ = ::dup(STDERR_FILENO);
    const int none = ::open(kNullDevice, kNullDeviceFlags);
    if (saved_ < 0 || none < 0 || ::dup2(none, STDERR_FILENO) < 0) release();
    if (none >= 0) ::close(none);
  }
  ~LibraryChatterMuffle() { release(); }
  LibraryChatterMuffle(const LibraryChatterMuffle&) = delete;
  LibraryChatterMuffle& operator=(const LibraryChatterMuffle&) = delete;

  void release() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

 private:
  int saved_ = -1;
};

}  // namespace lapo
