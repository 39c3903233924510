// Every ghost of the board driven again by this build: those that no longer check are hidden
// with the reason (never deleted), so a release that changes the race shows what it changed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "board/board_store.h"

namespace lapo {

struct RecheckReport {
  std::int64_t checked = 0;  // ghosts driven again
  std::int64_t hidden = 0;   // of them, hidden now
};

// Drives the ghosts on `threads` threads (0: one for each core); tells each one hidden on `log`.
RecheckReport recheckBoard(BoardStore& store, int threads, std::ostream& log);

}  // namespace lapo
