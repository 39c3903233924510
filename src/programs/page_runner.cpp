// The game on the page: the browser host, and the records file's calls reading from and
// writing through to the browser's store.
#include <cerrno>

#include "app/run_game.h"
#include "programs/page_runner.h"
#include "roster/records_file.h"
#include "web/page_bridge.h"
#include "web/page_store.h"
#include "web/web_host.h"

namespace lapo {

namespace {

// The system's calls on the program's own copy of the records file: each open reads the file
// as the browser's store holds it now, so a record another tab stored is read as on the
// desktop; a write is only on the disk once the store holds it, so fdatasync waits for the
// store, and puts only the bytes written into the stored file. With no store (private mode,
// storage refused) the file does not open: the game says so as it says of a file fault on the
// desktop, and nothing the store holds is touched.
FileCalls storeFileCalls() {
  FileCalls calls = systemFileCalls();
  const auto open = calls.open;
  calls.open = [open](const char* path, int flags, mode_t mode) {
    const int error = pageStoreReady() ? pageReadRecords() : EIO;
    if (error != 0) {
      errno = error;
      return -1;
    }
    return open(path, flags, mode);
  };
  const auto pwrite = calls.pwrite;
  calls.pwrite = [pwrite](int fd, const void* buffer, std::size_t count, off_t offset) {
    const ssize_t put = pwrite(fd, buffer, count, offset);
    if (put > 0) pageNoteRecordsWrite(offset, static_cast<std::size_t>(put));
    return put;
  };
  const auto fdatasync = calls.fdatasync;
  calls.fdatasync = [fdatasync](int fd) {
    if (fdatasync(fd) != 0) return -1;
    const int error = pageSaveRecords();
    if (error == 0) return 0;
    errno = error;
    return -1;
  };
  return calls;
}

}  // namespace

int runPage() {
  WebHost host;
  // The ghost is always raced beside; the page's box says whether it is shown.
  RunSettings settings;
  settings.ghost = true;
  const RunResult result = runGame(
      host, {}, [](RecordsFile& records) { records.useFileCalls(storeFileCalls()); }, settings);
  pageEnded(result.status);
  return result.status;
}

}  // namespace lapo
