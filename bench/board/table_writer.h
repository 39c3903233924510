// Rows written straight into a store's tables, many to a transaction, as the board's own
// statements would leave them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fill_rows.h"

namespace lapo {

class TableWriter {
 public:
  virtual ~TableWriter() = default;
  // One transaction of `rows`; throws std::runtime_error when the store refuses them.
  virtual void write(const std::vector<FillRow>& rows) = 0;
  // What the store needs once the rows are in (its counters past the ids written).
  virtual void finish() = 0;
};

// A writer to the store `db` names ("sqlite:PATH" or a PostgreSQL URL), whose tables the board
// has made and which holds no player yet; throws std::runtime_error otherwise.
std::unique_ptr<TableWriter> openTableWriter(const std::string& db);

std::unique_ptr<TableWriter> openSqliteWriter(const std::string& path);
std::unique_ptr<TableWriter> openPostgresWriter(const std::string& url);

}  // namespace lapo
