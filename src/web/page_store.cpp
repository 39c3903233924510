// The game's side of the records' store; the page's side is lapoStore in page/records_store.js.
// The store answers later, on the page's thread: the game's thread sleeps until it has.
#include "web/page_store.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>

// The page's script names what the game passes $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace lapo {

namespace {

// Until the page puts the store's outcome there.
constexpr std::int32_t kNoAnswerYet = -1;

int awaited(const std::atomic<std::int32_t>& answer) {
  for (std::int32_t now = answer.load(); now == kNoAnswerYet; now = answer.load()) {
    emscripten_futex_wait(const_cast<std::atomic<std::int32_t>*>(&answer),
                          static_cast<std::uint32_t>(kNoAnswerYet), INFINITY);
  }
  return answer.load();
}

// 0: done; 1: the quota is full; 2: the store failed.
int errorOf(int outcome) {
  switch (outcome) {
    case 0:
      return 0;
    case 1:
      return ENOSPC;
    default:
      return EIO;
  }
}

}  // namespace

// clang-format off
int pageReadRecords() {
  std::atomic<std::int32_t> answer{kNoAnswerYet};
  MAIN_THREAD_ASYNC_EM_ASM({ lapoPage.answer(() => lapoStore.readRecords(), $0); }, &answer);
  return errorOf(awaited(answer));
}

void pageNoteRecordsWrite(off_t offset, std::size_t count) {
  MAIN_THREAD_EM_ASM({ lapoStore.noteWrite($0, $1); }, static_cast<double>(offset),
                     static_cast<double>(count));
}

int pageSaveRecords() {
  std::atomic<std::int32_t> answer{kNoAnswerYet};
  MAIN_THREAD_ASYNC_EM_ASM({ lapoPage.answer(() => lapoStore.saveRecords(), $0); }, &answer);
  return errorOf(awaited(answer));
}

bool pageStoreReady() {
  return MAIN_THREAD_EM_ASM_INT({ return lapoStore.ready ? 1 : 0; }) != 0;
}
// clang-format on

}  // namespace lapo
