// From a `--db` to its store.
#include "board/store_open.h"

#include <stdexcept>

#include "board/postgres_store.h"
#include "board/sqlite_store.h"

namespace lapo {

std::unique_ptr<BoardStore> openStore(const std::string& db) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (db.rfind(kSqlite, 0) == 0 && db.size() > kSqlite.size()) {
    return std::make_unique<SqliteStore>(db.substr(kSqlite.size()));
  }
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresStore>(db);
  }
  throw std::invalid_argument("no store is named \"" + db +
                              "\": give sqlite:PATH or a postgresql:// URL");
}

}  // namespace lapo
