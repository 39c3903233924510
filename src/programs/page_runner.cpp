// The game on the page: the browser host, and the records file's calls reading from and
// writing through to the browser's store.
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ghost_check.h"
#include "app/run_game.h"
#include "programs/page_keys.h"
#include "programs/page_runner.h"
#include "roster/ghost_link.h"
#include "roster/records_file.h"
#include "web/page_bridge.h"
#include "web/page_store.h"
#include "web/web_host.h"

namespace lapo {

namespace {

// Outside the records folder: the store keeps nothing of it.
constexpr const char* kLinkedRival = "/rivals/linked.ghost";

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

// The ghost of the link the page was opened with, checked and kept in the program's files as
// the race's rival; the page's line says what came of it. None when the link carries none.
std::vector<std::string> linkedRivals() {
  const std::string fragment = pageAddressFragment();
  if (fragment.rfind(kGhostLinkMark, 0) != 0) return {};
  std::string why;
  const std::optional<std::string> bytes = ghostBytesOfLink(fragment, why);
  if (!bytes) {
    pageShowRival("Rival refused: the link is " + why);
    return {};
  }
  const GhostCheck check = checkGhostBytes(*bytes);
  pageShowRival(rivalLine(check));
  if (!check.checked) return {};
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(kLinkedRival).parent_path(), ignored);
  std::ofstream(kLinkedRival, std::ios::binary) << *bytes;
  return {kLinkedRival};
}

// The rivals' lines ("lapo: the rival ... does not race on course 2") on the page's line, each
// as it is flushed: "The rival of the link drove course 1: it does not race on course 2".
class RivalNotes : public std::stringbuf {
 protected:
  int sync() override {
    std::string line = str();
    str("");
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind(kNotePrefix, 0) == 0) line.erase(0, kNotePrefix.size());
    if (const std::size_t at = line.find(kLinkedRival); at != std::string::npos) {
      line.replace(at, std::string_view(kLinkedRival).size(), "of the link");
    }
    if (!line.empty())
      line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    if (!line.empty()) pageShowRival(line);
    return 0;
  }

 private:
  static constexpr std::string_view kNotePrefix = "lapo: ";
};

}  // namespace

int runPage() {
  WebHost host;
  const PageKeys keys(host);
  // The ghost is always raced beside; the page's box says whether it is shown.
  RunSettings settings;
  settings.ghost = true;
  settings.rivals = linkedRivals();
  RivalNotes notes;
  std::ostream noteStream(&notes);
  settings.rivalNotes = &noteStream;
  const RunResult result = runGame(
      host, {}, [](RecordsFile& records) { records.useFileCalls(storeFileCalls()); }, settings);
  pageEnded(result.status);
  return result.status;
}

}  // namespace lapo
