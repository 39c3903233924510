// The game's side of the records' store; the page's side is lapoStore in page/records_store.js.
#include "web/page_store.h"

#include <emscripten.h>

#include <cerrno>

namespace lapo {

namespace {

// clang-format off
// 0: done; 1: the quota is full; 2: the store failed.
EM_ASYNC_JS(int, lapo_read_records, (), { return await lapoStore.readRecords(); });
EM_JS(void, lapo_note_records_write, (double offset, double count), {
  lapoStore.noteWrite(offset, count);
});
EM_ASYNC_JS(int, lapo_save_records, (), { return await lapoStore.saveRecords(); });
EM_JS(int, lapo_store_ready, (), { return lapoStore.ready ? 1 : 0; });
// clang-format on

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

int pageReadRecords() {
  return errorOf(lapo_read_records());
}

void pageNoteRecordsWrite(off_t offset, std::size_t count) {
  lapo_note_records_write(static_cast<double>(offset), static_cast<double>(count));
}

int pageSaveRecords() {
  return errorOf(lapo_save_records());
}

bool pageStoreReady() {
  return lapo_store_ready() != 0;
}

}  // namespace lapo
