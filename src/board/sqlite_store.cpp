// The board's tables in SQLite: a pool of connections to one file, each call one transaction.
#include "board/sqlite_store.h"

#include <sqlite3.h>

#include <string_view>
#include <utility>

namespace lapo {

namespace {

constexpr int kBusyMilliseconds = 5000;  // how long a write waits for another to end

constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  key_hash TEXT NOT NULL UNIQUE,
  tag TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS ghosts (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  course INTEGER NOT NULL,
  full_laps INTEGER NOT NULL,
  total_ticks REAL NOT NULL,
  lap1 REAL NOT NULL,
  lap2 REAL NOT NULL,
  lap3 REAL NOT NULL,
  name TEXT NOT NULL,
  name_bytes BLOB NOT NULL,
  version TEXT NOT NULL,
  sent TEXT NOT NULL,
  race_hash TEXT NOT NULL UNIQUE,
  ghost BLOB NOT NULL,
  hidden INTEGER NOT NULL DEFAULT 0,
  hidden_why TEXT,
  best_any INTEGER NOT NULL DEFAULT 0,
  best_full INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ghosts_any ON ghosts(course, total_ticks, id) WHERE best_any;
CREATE INDEX IF NOT EXISTS ghosts_full ON ghosts(course, total_ticks, id) WHERE best_full;
CREATE INDEX IF NOT EXISTS ghosts_player ON ghosts(player_id, course);
)";

constexpr std::string_view kEntryColumns =
    "g.id, g.course, g.full_laps, g.total_ticks, g.lap1, g.lap2, g.lap3, g.name, p.tag, "
    "g.version, g.sent";

std::string_view bestColumn(Category category) {
  return category == Category::kFull ? "best_full" : "best_any";
}

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw StoreUnavailable("the board's SQLite store " + std::string(what) + ": " +
                         (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// One prepared statement, its values bound in order, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
      fail(db, "cannot prepare a statement");
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(std::int64_t value) {
    check(sqlite3_bind_int64(statement_, ++bound_, value));
    return *this;
  }
  Statement& bind(int value) { return bind(static_cast<std::int64_t>(value)); }
  Statement& bind(bool value) { return bind(static_cast<std::int64_t>(value ? 1 : 0)); }
  Statement& bind(double value) {
    check(sqlite3_bind_double(statement_, ++bound_, value));
    return *this;
  }
  Statement& bind(float value) { return bind(static_cast<double>(value)); }
  Statement& bind(std::string_view text) {
    check(sqlite3_bind_text(statement_, ++bound_, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bindBlob(std::string_view bytes) {
    check(sqlite3_bind_blob(statement_, ++bound_, bytes.data(), static_cast<int>(bytes.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }

  // True while there is a row; false when done. A constraint that fails gives its own code.
  bool step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    fail(db_, "cannot be read or written");
  }
  void run() {
    while (step()) {
    }
  }

  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  double real(int column) const { return sqlite3_column_double(statement_, column); }
  std::string text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return bytes == nullptr
               ? std::string()
               : std::string(bytes,
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

 private:
  void check(int code) {
    if (code != SQLITE_OK) fail(db_, "cannot take a value");
  }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  int bound_ = 0;
};

void execute(sqlite3* db, std::string_view sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string why = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw StoreUnavailable("the board's SQLite store cannot be read or written: " + why);
  }
}

// One transaction: committed by commit(), rolled back when left otherwise.
class Transaction {
 public:
  Transaction(sqlite3* db, bool writes) : db_(db) {
    execute(db, writes ? "BEGIN IMMEDIATE" : "BEGIN");
  }
  ~Transaction() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    execute(db_, "COMMIT");
    open_ = false;
  }

 private:
  sqlite3* db_;
  bool open_ = true;
};

BoardEntry entryOf(const Statement& row, std::int64_t rank) {
  BoardEntry entry;
  entry.id = row.integer(0);
  entry.rank = rank;
  entry.course = static_cast<int>(row.integer(1));
  entry.fullLaps = row.integer(2) != 0;
  entry.totalTicks = static_cast<float>(row.real(3));
  for (std::size_t lap = 0; lap < entry.lapTicks.size(); ++lap) {
    entry.lapTicks[lap] = static_cast<float>(row.real(4 + static_cast<int>(lap)));
  }
  entry.name = row.text(7);
  entry.tag = row.text(8);
  entry.version = row.text(9);
  entry.sent = row.text(10);
  return entry;
}

}  // namespace

class SqliteStore::Connection {
 public:
  explicit Connection(const std::filesystem::path& file) {
    const int code =
        sqlite3_open_v2(file.string().c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
      const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreUnavailable("the board's SQLite store " + file.string() +
                             " cannot be opened: " + why);
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    sqlite3_extended_result_codes(db_, 1);
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStore::Lease {
 public:
  explicit Lease(SqliteStore& store) : store_(store) {
    {
      const std::lock_guard<std::mutex> lock(store.poolMutex_);
      if (!store.pool_.empty()) {
        connection_ = std::move(store.pool_.back());
        store.pool_.pop_back();
      }
    }
    if (!connection_) connection_ = store.connect();
  }
  ~Lease() {
    const std::lock_guard<std::mutex> lock(store_.poolMutex_);
    store_.pool_.push_back(std::move(connection_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  sqlite3* db() const { return connection_->db(); }

 private:
  SqliteStore& store_;
  std::unique_ptr<Connection> connection_;
};

namespace {

// 1 + the entries of the table before the entry of `total` and `id`.
// Two counts, each a range of the table's index: the faster, and the earlier of equal time.
std::int64_t rankOf(sqlite3* db, int course, Category category, double total, std::int64_t id) {
  const std::string table =
      "SELECT COUNT(*) FROM ghosts WHERE course = ? AND " + std::string(bestColumn(category));
  Statement faster(db, table + " AND total_ticks < ?");
  faster.bind(course).bind(total).step();
  Statement earlier(db, table + " AND total_ticks = ? AND id < ?");
  earlier.bind(course).bind(total).bind(id).step();
  return faster.integer(0) + earlier.integer(0) + 1;
}

// The player's entry in each table of the course: their fastest ghost not hidden (the earlier
// of two equal), full laps for the full table.
void chooseBests(sqlite3* db, std::int64_t player, int course) {
  Statement clear(db,
                  "UPDATE ghosts SET best_any = 0, best_full = 0 WHERE player_id = ? AND "
                  "course = ? AND (best_any OR best_full)");
  clear.bind(player).bind(course).run();
  for (const Category category : {Category::kAny, Category::kFull}) {
    const std::string column(bestColumn(category));
    Statement choose(
        db, "UPDATE ghosts SET " + column +
                " = 1 WHERE id = (SELECT id FROM ghosts WHERE player_id = ? AND course = ? AND "
                "NOT hidden" +
                (category == Category::kFull ? " AND full_laps" : "") +
                " ORDER BY total_ticks, id LIMIT 1)");
    choose.bind(player).bind(course).run();
  }
}

std::optional<AlreadySent> alreadySent(sqlite3* db, const std::string& raceHash) {
  Statement find(db,
                 "SELECT g.id, g.name, p.tag, g.sent FROM ghosts g JOIN players p ON p.id = "
                 "g.player_id WHERE g.race_hash = ?");
  find.bind(raceHash);
  if (!find.step()) return std::nullopt;
  return AlreadySent{find.integer(0), find.text(1), find.text(2), find.text(3)};
}

std::string selectEntries(std::string_view where, std::string_view order) {
  return "SELECT " + std::string(kEntryColumns) +
         " FROM ghosts g JOIN players p ON p.id = g.player_id WHERE " + std::string(where) +
         " ORDER BY " + std::string(order);
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {
  std::unique_ptr<Connection> first = connect();
  execute(first->db(), kSchema);
  pool_.push_back(std::move(first));
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore::Connection> SqliteStore::connect() const {
  auto connection = std::make_unique<Connection>(file_);
  // The log keeps readers apart from the writer; a commit is on the disk before it is told.
  execute(connection->db(),
          "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
          "PRAGMA foreign_keys = ON");
  return connection;
}

std::optional<Player> SqliteStore::findPlayer(const std::string& keyHash) {
  Lease lease(*this);
  Statement find(lease.db(), "SELECT id, tag FROM players WHERE key_hash = ?");
  find.bind(keyHash);
  if (!find.step()) return std::nullopt;
  return Player{find.integer(0), find.text(1)};
}

Player SqliteStore::addPlayer(const std::string& keyHash, const std::string& tag) {
  Lease lease(*this);
  Transaction transaction(lease.db(), true);
  Statement taken(lease.db(), "SELECT 1 FROM players WHERE tag = ?");
  taken.bind(tag);
  if (taken.step()) throw TagTaken("the tag " + tag + " is taken");
  Statement add(lease.db(), "INSERT INTO players (key_hash, tag) VALUES (?, ?)");
  add.bind(keyHash).bind(tag).run();
  Player player{sqlite3_last_insert_rowid(lease.db()), tag};
  transaction.commit();
  return player;
}

AddOutcome SqliteStore::addGhost(const NewGhost& ghost) {
  Lease lease(*this);
  sqlite3* db = lease.db();
  Transaction transaction(db, true);
  if (std::optional<AlreadySent> first = alreadySent(db, ghost.raceHash)) return *first;
  Statement add(db,
                "INSERT INTO ghosts (player_id, course, full_laps, total_ticks, lap1, lap2, lap3, "
                "name, name_bytes, version, sent, race_hash, ghost) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  add.bind(ghost.playerId).bind(ghost.course).bind(ghost.fullLaps).bind(ghost.totalTicks);
  for (const float lap : ghost.lapTicks) add.bind(lap);
  add.bind(ghost.name).bindBlob(ghost.nameBytes).bind(ghost.version).bind(ghost.sent);
  add.bind(ghost.raceHash).bindBlob(ghost.ghost).run();
  const std::int64_t id = sqlite3_last_insert_rowid(db);
  chooseBests(db, ghost.playerId, ghost.course);

  transaction.commit();

  // The place is counted after the commit, so that no other send waits on the count.
  const Category own = ghost.fullLaps ? Category::kFull : Category::kAny;
  Transaction reading(db, false);
  Statement best(db, "SELECT " + std::string(bestColumn(own)) + " FROM ghosts WHERE id = ?");
  best.bind(id);
  const bool standing = best.step() && best.integer(0) != 0;
  return Added{id, standing ? rankOf(db, ghost.course, own, ghost.totalTicks, id) : 0};
}

std::vector<BoardEntry> SqliteStore::top(int course, Category category, int n) {
  Lease lease(*this);
  Statement list(lease.db(),
                 selectEntries("g.course = ? AND g." + std::string(bestColumn(category)),
                               "g.total_ticks, g.id LIMIT ?"));
  list.bind(course).bind(n);
  std::vector<BoardEntry> entries;
  while (list.step()) {
    entries.push_back(entryOf(list, static_cast<std::int64_t>(entries.size()) + 1));
  }
  return entries;
}

std::optional<std::vector<BoardEntry>> SqliteStore::around(std::int64_t id, Category category,
                                                           int span) {
  Lease lease(*this);
  sqlite3* db = lease.db();
  Transaction transaction(db, false);  // one picture of the table for the ranks and the rows
  const std::string column = "g." + std::string(bestColumn(category));
  Statement self(db, selectEntries("g.id = ? AND " + column, "g.id"));
  self.bind(id);
  if (!self.step()) return std::nullopt;
  BoardEntry entry = entryOf(self, 0);
  entry.rank = rankOf(db, entry.course, category, entry.totalTicks, id);

  const std::string sameTable = "g.course = ? AND " + column;
  Statement above(db, selectEntries(sameTable + " AND (g.total_ticks < ? OR (g.total_ticks = ? "
                                                "AND g.id < ?))",
                                    "g.total_ticks DESC, g.id DESC LIMIT ?"));
  above.bind(entry.course).bind(entry.totalTicks).bind(entry.totalTicks).bind(id).bind(span);
  std::vector<BoardEntry> before;
  while (above.step()) {
    before.push_back(entryOf(above, entry.rank - static_cast<std::int64_t>(before.size()) - 1));
  }
  std::vector<BoardEntry> entries(before.rbegin(), before.rend());
  entries.push_back(entry);

  Statement below(db, selectEntries(sameTable + " AND (g.total_ticks > ? OR (g.total_ticks = ? "
                                                "AND g.id > ?))",
                                    "g.total_ticks, g.id LIMIT ?"));
  below.bind(entry.course).bind(entry.totalTicks).bind(entry.totalTicks).bind(id).bind(span);
  for (std::int64_t rank = entry.rank + 1; below.step(); ++rank) {
    entries.push_back(entryOf(below, rank));
  }
  return entries;
}

std::optional<BoardStore::Kept> SqliteStore::ghost(std::int64_t id) {
  Lease lease(*this);
  Statement find(lease.db(),
                 "SELECT " + std::string(kEntryColumns) +
                     ", g.ghost, g.hidden, g.hidden_why FROM ghosts g JOIN players p ON p.id = "
                     "g.player_id WHERE g.id = ?");
  find.bind(id);
  if (!find.step()) return std::nullopt;
  return Kept{entryOf(find, 0), find.text(11), find.integer(12) != 0, find.text(13)};
}

std::vector<StoredGhost> SqliteStore::ghostsAfter(std::int64_t afterId, int limit) {
  Lease lease(*this);
  Statement list(lease.db(),
                 "SELECT id, ghost FROM ghosts WHERE id > ? AND NOT hidden ORDER BY id LIMIT ?");
  list.bind(afterId).bind(limit);
  std::vector<StoredGhost> ghosts;
  while (list.step()) ghosts.push_back({list.integer(0), list.text(1)});
  return ghosts;
}

bool SqliteStore::hide(std::int64_t id, const std::string& why) {
  Lease lease(*this);
  sqlite3* db = lease.db();
  Transaction transaction(db, true);
  Statement find(db, "SELECT player_id, course FROM ghosts WHERE id = ?");
  find.bind(id);
  if (!find.step()) return false;
  const std::int64_t player = find.integer(0);
  const int course = static_cast<int>(find.integer(1));
  Statement hideIt(db, "UPDATE ghosts SET hidden = 1, hidden_why = ? WHERE id = ?");
  hideIt.bind(why).bind(id).run();
  chooseBests(db, player, course);
  transaction.commit();
  return true;
}

}  // namespace lapo
