// The game on the page: the browser host, and the records file's calls reading from and
// writing through to the browser's store.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/ghost_check.h"
#include "app/race_clip.h"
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

// Among the rivals, outside the records folder: the store keeps nothing of it.
std::filesystem::path linkedRivalPath() {
  return std::filesystem::path(kPageRivalsFolder) / "linked.ghost";
}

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
std::vector<std::filesystem::path> linkedRivals() {
  const std::string fragment = pageAddressFragment();
  if (fragment.rfind(kGhostLinkMark, 0) != 0) return {};
  std::string why;
  const std::optional<std::string> bytes = ghostBytesOfLink(fragment, why);
  if (!bytes) {
    pageShowRival("Rival refused: the link is " + why);
    return {};
  }
  const GhostCheck check = checkGhostBytes(*bytes);
  pageShowRival(check.ghost ? rivalLine(check)
                            : "Rival refused: the link is " + linkGhostRefusal(check.why));
  if (!check.checked) return {};
  const std::filesystem::path kept = linkedRivalPath();
  std::error_code ignored;
  std::filesystem::create_directories(kept.parent_path(), ignored);
  std::ofstream(kept, std::ios::binary) << *bytes;
  return {kept};
}

// The mark of a link the page plays a ghost's race on instead of the game: it carries the ghost
// as "#ghost=..." does.
constexpr std::string_view kWatchLinkMark = "#watch=";

// The ghost of the link the page was opened to watch, checked; nothing when the link asks for
// none, or with the page's line saying why not.
std::optional<GhostRecord> watchedGhost() {
  const std::string fragment = pageAddressFragment();
  if (fragment.rfind(kWatchLinkMark, 0) != 0) return std::nullopt;
  std::string why;
  const std::optional<std::string> bytes =
      ghostBytesOfLink(std::string(kGhostLinkMark) + fragment.substr(kWatchLinkMark.size()), why);
  if (!bytes) {
    pageShowRival("Not watched: the link is " + why);
    return std::nullopt;
  }
  const GhostCheck check = checkGhostBytes(*bytes);
  if (!check.checked) {
    pageShowRival(check.ghost ? "Not watched: " + checkLine("the ghost", check)
                              : "Not watched: the link is " + linkGhostRefusal(check.why));
    return std::nullopt;
  }
  pageShowRival("Watching " + checkLine("the ghost", check));
  return check.ghost;
}

// The ghost's race at the game's pace, its last picture held until a key; "q" ends it.
void watchOnPage(WebHost& host, const GhostRecord& ghost) {
  try {
    playGhostRace(host, ghost, {}, {},
                  [&host](const Machine& machine) { host.holdMessage(machine); });
  } catch (const QuitRequest&) {
    // The race was left: the page ends as after a game.
  }
}

// The page's one rival is the link's: "The rival of the link drove course 1: it does not race
// on course 2".
void showRivalNote(const RivalNote& note) {
  pageShowRival(rivalNoteWords(note, "The rival of the link"));
}

}  // namespace

int runPage() {
  WebHost host;
  const PageKeys keys(host);
  if (const std::optional<GhostRecord> watched = watchedGhost()) {
    watchOnPage(host, *watched);
    pageEnded(0);
    return 0;
  }
  // The ghost is always raced beside; the page's box says whether it is shown. A driver's first
  // race on a course has none, which the console need not be told.
  RunSettings settings;
  settings.ghost = true;
  settings.tellNoGhostYet = false;
  settings.rivals = linkedRivals();
  settings.rivalNotes = showRivalNote;
  const RunResult result = runGame(
      host, {}, [](RecordsFile& records) { records.useFileCalls(storeFileCalls()); }, settings);
  pageEnded(result.status);
  return result.status;
}

}  // namespace lapo
