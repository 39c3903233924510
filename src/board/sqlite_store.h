// The board's store in one SQLite file (write-ahead log, synced at every commit): the default,
// for a board that one machine carries.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "board/board_store.h"

struct sqlite3;

namespace lapo {

class SqliteStore : public BoardStore {
 public:
  // Opens (or makes) the file and its schema; throws StoreUnavailable when it cannot.
  explicit SqliteStore(std::filesystem::path file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<Player> findPlayer(const std::string& keyHash) override;
  Player addPlayer(const std::string& keyHash, const std::string& tag) override;
  AddOutcome addGhost(const NewGhost& ghost) override;
  std::vector<BoardEntry> top(int course, Category category, int n) override;
  std::optional<std::vector<BoardEntry>> around(std::int64_t id, Category category,
                                                int span) override;
  std::optional<Kept> ghost(std::int64_t id) override;
  std::vector<StoredGhost> ghostsAfter(std::int64_t afterId, int limit) override;
  bool hide(std::int64_t id, const std::string& why) override;

 private:
  class Connection;
  // A connection of the pool for one call, given back when the call ends.
  class Lease;

  std::unique_ptr<Connection> connect() const;

  std::filesystem::path file_;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<Connection>> pool_;
};

}  // namespace lapo
