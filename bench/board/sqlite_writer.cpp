// The fill's rows into SQLite: one prepared INSERT a table, a transaction a batch, and the
// file's own safety (the disk flushed at each commit) left off while it fills.
#include <sqlite3.h>

#include <stdexcept>

#include "table_writer.h"

namespace lapo {

namespace {

constexpr const char* kAddPlayer = "INSERT INTO players (id, key_hash, tag) VALUES (?, ?, ?)";
constexpr const char* kAddGhost =
    "INSERT INTO ghosts (id, player_id, course, full_laps, total_ticks, lap1, lap2, lap3, name, "
    "name_bytes, version, sent, race_hash, ghost, best_any, best_full) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Prepared = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error("SQLite: " + what + ": " + sqlite3_errmsg(db));
}

void execute(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, sql);
}

class SqliteWriter : public TableWriter {
 public:
  explicit SqliteWriter(const std::string& path) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(db);
    if (opened != SQLITE_OK) fail(db, "cannot open " + path);
    // A fill that fails is made again from the start: nothing of it needs to outlive a crash.
    execute(db,
            "PRAGMA synchronous = OFF; PRAGMA cache_size = -1048576; "
            "PRAGMA temp_store = MEMORY");
    if (count("players") != 0 || count("ghosts") != 0) {
      throw std::runtime_error("the store " + path + " holds players or ghosts already");
    }
    players_ = prepare(kAddPlayer);
    ghosts_ = prepare(kAddGhost);
  }

  void write(const std::vector<FillRow>& rows) override {
    sqlite3* db = db_.get();
    execute(db, "BEGIN IMMEDIATE");
    for (const FillRow& row : rows) {
      int column = 0;
      sqlite3_stmt* player = players_.get();
      check(sqlite3_bind_int64(player, ++column, row.id));
      bindText(player, ++column, row.keyHash);
      bindText(player, ++column, row.tag);
      run(player);

      const NewGhost& ghost = row.ghost;
      sqlite3_stmt* add = ghosts_.get();
      column = 0;
      check(sqlite3_bind_int64(add, ++column, row.id));
      check(sqlite3_bind_int64(add, ++column, ghost.playerId));
      check(sqlite3_bind_int(add, ++column, ghost.course));
      check(sqlite3_bind_int(add, ++column, ghost.fullLaps ? 1 : 0));
      check(sqlite3_bind_double(add, ++column, double{ghost.totalTicks}));
      for (const float lap : ghost.lapTicks) check(sqlite3_bind_double(add, ++column, double{lap}));
      bindText(add, ++column, ghost.name);
      bindBlob(add, ++column, ghost.nameBytes);
      bindText(add, ++column, ghost.version);
      bindText(add, ++column, ghost.sent);
      bindText(add, ++column, ghost.raceHash);
      bindBlob(add, ++column, ghost.ghost);
      check(sqlite3_bind_int(add, ++column, row.bestAny ? 1 : 0));
      check(sqlite3_bind_int(add, ++column, row.bestFull ? 1 : 0));
      run(add);
    }
    execute(db, "COMMIT");
  }

  void finish() override { execute(db_.get(), "PRAGMA wal_checkpoint(TRUNCATE)"); }

 private:
  std::int64_t count(const std::string& table) {
    Prepared statement = prepare("SELECT count(*) FROM " + table);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) fail(db_.get(), "cannot count " + table);
    return sqlite3_column_int64(statement.get(), 0);
  }
  Prepared prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      fail(db_.get(), "cannot prepare " + sql);
    }
    return Prepared(statement);
  }
  void check(int code) {
    if (code != SQLITE_OK) fail(db_.get(), "cannot take a value");
  }
  void bindText(sqlite3_stmt* statement, int column, const std::string& text) {
    check(sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()),
                            SQLITE_STATIC));
  }
  void bindBlob(sqlite3_stmt* statement, int column, const std::string& bytes) {
    check(sqlite3_bind_blob(statement, column, bytes.data(), static_cast<int>(bytes.size()),
                            SQLITE_STATIC));
  }
  void run(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE) fail(db_.get(), "cannot write a row");
    sqlite3_reset(statement);
  }

  Db db_;
  Prepared players_;
  Prepared ghosts_;
};

}  // namespace

std::unique_ptr<TableWriter> openSqliteWriter(const std::string& path) {
  return std::make_unique<SqliteWriter>(path);
}

}  // namespace lapo
