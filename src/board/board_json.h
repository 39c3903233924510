// The board's answers in JSON: an entry, a table, a send, a fault. Names are the game's as
// UTF-8, escaped as JSON escapes them, so no name can break out of its string.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/board_store.h"

namespace lapo {

std::string categoryName(Category category);  // "full", "any"
std::string entryJson(const BoardEntry& entry);
// {"course", "category", "entries": [...]}
std::string tableJson(int course, Category category, const std::vector<BoardEntry>& entries);
// The answer to a kept send; `key` only at a player's first send.
std::string sentJson(const Added& added, const NewGhost& ghost, const Player& player,
                     const std::optional<std::string>& key);
// "already on the board, sent first by NAME #TAG on DATE", with the entry's id.
std::string alreadySentJson(const AlreadySent& first);
std::string alreadySentWhy(const AlreadySent& first);
std::string errorJson(const std::string& why);

}  // namespace lapo
