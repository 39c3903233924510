// The board's store on a PostgreSQL server: a few connections shared by the board's threads,
// dropped when the server goes and made anew when it comes back.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "board/board_store.h"

namespace lapo {

class PostgresStore : public BoardStore {
 public:
  // Connects to `url` ("postgresql://user@127.0.0.1:5432/db") and makes the tables when they
  // are missing; throws StoreUnavailable when the server cannot be reached.
  explicit PostgresStore(std::string url);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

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
  struct Connection;  // one connection to the server, its statements prepared
  using Work = std::function<void(Connection&)>;

  // Runs `work` on a connection of the pool (a new one when none is idle); a connection the
  // server dropped is let go with the idle ones, and every failure of the server comes out as
  // StoreUnavailable.
  void withConnection(const Work& work);
  std::unique_ptr<Connection> take();
  void giveBack(std::unique_ptr<Connection> connection);
  void dropIdle();

  std::string url_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace lapo
