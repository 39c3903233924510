// The records file's calls to the browser's store (page/records_store.js): the stored records
// read in as the file is opened, and the bytes each write put into the file stored, merged into
// what the store holds, before the game goes on.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace lapo {

// Where the page keeps the records file and the ghosts' folder beside it among the program's
// files; the browser's store is named after it and keys each file by its path there.
inline constexpr std::string_view kPageRecordsFolder = "/records";
// Where the page puts a ghost it races: outside the records folder, so the store keeps none.
inline constexpr std::string_view kPageRivalsFolder = "/rivals";

// Reads the records file as the store holds it into the program's file: 0, or EIO.
int pageReadRecords();
// The game wrote `count` bytes of the records file at `offset`.
void pageNoteRecordsWrite(off_t offset, std::size_t count);
// Puts the bytes written since the last call into the stored records file and waits for it: 0,
// or the errno of the failure (ENOSPC for a full quota, EIO for a store that failed, is not
// there, or is another tab's to write).
int pageSaveRecords();
// True when the store was read in at start-up.
bool pageStoreReady();

}  // namespace lapo
