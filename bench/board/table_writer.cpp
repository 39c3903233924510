// The writer a store's name calls for.
#include "table_writer.h"

#include <stdexcept>

namespace lapo {

std::unique_ptr<TableWriter> openTableWriter(const std::string& db) {
  if (db.rfind("sqlite:", 0) == 0) return openSqliteWriter(db.substr(7));
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) {
    return openPostgresWriter(db);
  }
  throw std::runtime_error("no store is named \"" + db + "\"");
}

}  // namespace lapo
