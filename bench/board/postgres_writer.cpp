// The fill's rows into PostgreSQL: a COPY a table, a transaction a batch; then the ids' counters
// set past the ids written (so that the board's next player and ghost take new ones) and the
// tables vacuumed and analysed, as a board that has run a while would have them.
#include <pqxx/pqxx>

#include <stdexcept>
#include <tuple>

#include "hosts/json.h"
#include "table_writer.h"

namespace lapo {

namespace {

// bytea in the text form COPY reads ("\x" and hex digits; the stream doubles the backslash).
std::string byteaText(const std::string& bytes) {
  return "\\x" + hexBytes(bytes);
}

class PostgresWriter : public TableWriter {
 public:
  explicit PostgresWriter(const std::string& url) : connection_(url) {
    pqxx::read_transaction look(connection_);
    const auto players = look.exec1("SELECT count(*) FROM players")[0].as<std::int64_t>();
    const auto ghosts = look.exec1("SELECT count(*) FROM ghosts")[0].as<std::int64_t>();
    if (players != 0 || ghosts != 0) {
      throw std::runtime_error("the store holds players or ghosts already");
    }
  }

  void write(const std::vector<FillRow>& rows) override {
    pqxx::work tx(connection_);
    // The batch is made again from the start when it fails: nothing waits on the disk.
    tx.exec0("SET LOCAL synchronous_commit = off");
    {
      pqxx::stream_to players(tx, "players", std::vector<std::string>{"id", "key_hash", "tag"});
      for (const FillRow& row : rows) players << std::make_tuple(row.id, row.keyHash, row.tag);
      players.complete();
    }
    {
      pqxx::stream_to ghosts(
          tx, "ghosts",
          std::vector<std::string>{"id", "player_id", "course", "full_laps", "total_ticks", "lap1",
                                   "lap2", "lap3", "name", "name_bytes", "version", "sent",
                                   "race_hash", "ghost", "best_any", "best_full"});
      for (const FillRow& row : rows) {
        const NewGhost& ghost = row.ghost;
        // The values as the board's statements give them: its times are doubles of the floats.
        ghosts << std::make_tuple(
            row.id, ghost.playerId, ghost.course, ghost.fullLaps, double{ghost.totalTicks},
            double{ghost.lapTicks[0]}, double{ghost.lapTicks[1]}, double{ghost.lapTicks[2]},
            ghost.name, byteaText(ghost.nameBytes), ghost.version, ghost.sent, ghost.raceHash,
            byteaText(ghost.ghost), row.bestAny, row.bestFull);
      }
      ghosts.complete();
    }
    tx.commit();
  }

  void finish() override {
    {
      pqxx::work tx(connection_);
      for (const char* table : {"players", "ghosts"}) {
        const std::string name(table);
        tx.exec("SELECT setval(pg_get_serial_sequence('" + name + "', 'id'), " +
                "(SELECT coalesce(max(id), 0) + 1 FROM " + name + "), false)");
      }
      tx.commit();
    }
    pqxx::nontransaction outside(connection_);  // VACUUM runs in no transaction
    outside.exec0("VACUUM ANALYZE players");
    outside.exec0("VACUUM ANALYZE ghosts");
  }

 private:
  pqxx::connection connection_;
};

}  // namespace

std::unique_ptr<TableWriter> openPostgresWriter(const std::string& url) {
  return std::make_unique<PostgresWriter>(url);
}

}  // namespace lapo
