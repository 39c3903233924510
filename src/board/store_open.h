// The store a board's `--db` names: "sqlite:PATH" (one file) or a PostgreSQL URL
// ("postgresql://USER@HOST:PORT/DB", "postgres://...").
#pragma once

#include <memory>
#include <string>

#include "board/board_store.h"

namespace lapo {

inline constexpr std::string_view kDefaultBoardDb = "sqlite:lapo-board.db";

// Throws StoreUnavailable when the store cannot be opened, std::invalid_argument for a name of
// no store.
std::unique_ptr<BoardStore> openStore(const std::string& db);

}  // namespace lapo
