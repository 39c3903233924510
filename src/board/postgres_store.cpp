// The board's store on PostgreSQL: every value goes to the server as a parameter of a statement
// prepared on each connection, and a ghost is kept in one transaction that holds the player's
// row, so that the player's entries and the race's one place on the board never race.
#include "board/postgres_store.h"

#include <poll.h>

#include <pqxx/pqxx>

#include <algorithm>
#include <utility>

namespace lapo {

namespace {

// Taken by whoever makes the tables, so that two boards starting at once on one database do
// not both make them.
constexpr long kSchemaLock = 0x6c61706f;  // "lapo"
// Connections kept idle between requests; more than these are closed when given back.
constexpr std::size_t kMaxIdle = 64;  // as many as the threads that serve, or more

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id bigserial PRIMARY KEY,
  key_hash text UNIQUE NOT NULL,
  tag text UNIQUE NOT NULL
);
CREATE TABLE IF NOT EXISTS ghosts (
  id bigserial PRIMARY KEY,
  player_id bigint NOT NULL REFERENCES players (id),
  course integer NOT NULL,
  full_laps boolean NOT NULL,
  total_ticks double precision NOT NULL,
  lap1 double precision NOT NULL,
  lap2 double precision NOT NULL,
  lap3 double precision NOT NULL,
  name text NOT NULL,
  name_bytes bytea NOT NULL,
  version text NOT NULL,
  sent text NOT NULL,
  race_hash text UNIQUE NOT NULL,
  ghost bytea NOT NULL,
  hidden boolean NOT NULL DEFAULT false,
  hidden_why text,
  best_any boolean NOT NULL DEFAULT false,
  best_full boolean NOT NULL DEFAULT false
);
CREATE INDEX IF NOT EXISTS ghosts_best_any ON ghosts (course, total_ticks, id)
  WHERE best_any AND NOT hidden;
CREATE INDEX IF NOT EXISTS ghosts_best_full ON ghosts (course, total_ticks, id)
  WHERE best_full AND NOT hidden;
CREATE INDEX IF NOT EXISTS ghosts_player ON ghosts (player_id, course);
)sql";

// What an entry of a table shows, from `g` (ghosts) and `p` (players), in the order entryOf reads.
constexpr const char* kEntryColumns =
    "g.id, g.course, g.full_laps, g.total_ticks, g.lap1, g.lap2, g.lap3, g.name, p.tag, "
    "g.version, g.sent";

// The flag that marks a player's entry in a table, and the statement names of that table.
std::string flagOf(Category category) {
  return category == Category::kFull ? "best_full" : "best_any";
}

std::string named(const char* what, Category category) {
  return std::string(what) + (category == Category::kFull ? "_full" : "_any");
}

// The statements of one table: which ghost of a player and course is their entry, the entry
// made so, an entry's rank, the table's top, and the entries before and from one entry.
std::vector<std::pair<std::string, std::string>> tableStatements(Category category) {
  const std::string flag = flagOf(category);
  const std::string onlyFull = category == Category::kFull ? " AND full_laps" : "";
  const std::string inTable = "g.course = me.course AND g." + flag + " AND NOT g.hidden";
  const std::string from = std::string("SELECT ") + kEntryColumns +
                           " FROM ghosts g JOIN players p ON p.id = g.player_id, ghosts me"
                           " WHERE me.id = $1 AND " +
                           inTable;
  return {
      {named("fastest", category),
       "SELECT id FROM ghosts WHERE player_id = $1 AND course = $2 AND NOT hidden" + onlyFull +
           " ORDER BY total_ticks, id LIMIT 1"},
      {named("crown", category), "UPDATE ghosts SET " + flag + " = (id = $3) WHERE player_id = $1" +
                                     " AND course = $2 AND (" + flag + " OR id = $3)"},
      {named("in_table", category),
       "SELECT 1 FROM ghosts WHERE id = $1 AND " + flag + " AND NOT hidden"},
      {named("rank", category),
       "SELECT 1 + count(*) FROM ghosts g, ghosts me WHERE me.id = $1 AND " + inTable +
           " AND (g.total_ticks, g.id) < (me.total_ticks, me.id)"},
      {named("top", category), std::string("SELECT ") + kEntryColumns +
                                   " FROM ghosts g JOIN players p ON p.id = g.player_id"
                                   " WHERE g.course = $1 AND g." +
                                   flag +
                                   " AND NOT g.hidden ORDER BY g.total_ticks, g.id LIMIT $2"},
      {named("above", category), from + " AND (g.total_ticks, g.id) < (me.total_ticks, me.id)"
                                        " ORDER BY g.total_ticks DESC, g.id DESC LIMIT $2"},
      {named("from", category), from + " AND (g.total_ticks, g.id) >= (me.total_ticks, me.id)"
                                       " ORDER BY g.total_ticks, g.id LIMIT $2"},
  };
}

std::vector<std::pair<std::string, std::string>> statements() {
  std::vector<std::pair<std::string, std::string>> all = {
      {"find_player", "SELECT id, tag FROM players WHERE key_hash = $1"},
      {"add_player", "INSERT INTO players (key_hash, tag) VALUES ($1, $2) RETURNING id"},
      {"lock_player", "SELECT id FROM players WHERE id = $1 FOR UPDATE"},
      {"race_sent",
       "SELECT g.id, g.name, p.tag, g.sent FROM ghosts g JOIN players p ON p.id = g.player_id"
       " WHERE g.race_hash = $1"},
      {"add_ghost",
       "INSERT INTO ghosts (player_id, course, full_laps, total_ticks, lap1, lap2, lap3, name,"
       " name_bytes, version, sent, race_hash, ghost)"
       " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) RETURNING id"},
      {"ghost", std::string("SELECT ") + kEntryColumns +
                    ", g.ghost, g.hidden, coalesce(g.hidden_why, '')"
                    " FROM ghosts g JOIN players p ON p.id = g.player_id WHERE g.id = $1"},
      {"ghosts_after",
       "SELECT id, ghost FROM ghosts WHERE id > $1 AND NOT hidden ORDER BY id LIMIT $2"},
      {"ghost_owner", "SELECT player_id, course FROM ghosts WHERE id = $1"},
      {"hide_ghost",
       "UPDATE ghosts SET hidden = true, hidden_why = $2, best_any = false, best_full = false"
       " WHERE id = $1"},
  };
  for (Category category : {Category::kAny, Category::kFull}) {
    auto table = tableStatements(category);
    all.insert(all.end(), table.begin(), table.end());
  }
  return all;
}

// The URL with a bound on connecting, so that a server that does not answer holds no request
// for long.
std::string withConnectTimeout(std::string url) {
  if (url.find("connect_timeout=") != std::string::npos) return url;
  url += url.find('?') == std::string::npos ? '?' : '&';
  return url + "connect_timeout=10";
}

BoardEntry entryOf(const pqxx::row& row, std::int64_t rank) {
  BoardEntry entry;
  entry.id = row[0].as<std::int64_t>();
  entry.rank = rank;
  entry.course = row[1].as<int>();
  entry.fullLaps = row[2].as<bool>();
  entry.totalTicks = static_cast<float>(row[3].as<double>());
  for (std::size_t lap = 0; lap < entry.lapTicks.size(); ++lap) {
    entry.lapTicks[lap] = static_cast<float>(row[static_cast<int>(4 + lap)].as<double>());
  }
  entry.name = row[7].as<std::string>();
  entry.tag = row[8].as<std::string>();
  entry.version = row[9].as<std::string>();
  entry.sent = row[10].as<std::string>();
  return entry;
}

std::string bytesOf(const pqxx::field& field) {
  return pqxx::binarystring(field).str();
}

pqxx::binarystring byteaOf(const std::string& bytes) {
  return pqxx::binarystring(bytes.data(), bytes.size());
}

// Whether an error means the connection is of no more use: lost, or the server going down.
bool connectionLost(const std::string& sqlstate) {
  return sqlstate.rfind("08", 0) == 0 || sqlstate.rfind("57P", 0) == 0;
}

std::optional<AlreadySent> raceSent(pqxx::transaction_base& tx, const std::string& raceHash) {
  const pqxx::result found = tx.exec_prepared("race_sent", raceHash);
  if (found.empty()) return std::nullopt;
  const pqxx::row row = found[0];
  return AlreadySent{row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(),
                     row[3].as<std::string>()};
}

// Makes the player's fastest ghost of `course` that is not hidden their entry in the table
// (an equal time: the earlier), and says which ghost that is (0: none).
std::int64_t crownFastest(pqxx::transaction_base& tx, std::int64_t playerId, int course,
                          Category category) {
  const pqxx::result fastest = tx.exec_prepared(named("fastest", category), playerId, course);
  const std::int64_t id = fastest.empty() ? 0 : fastest[0][0].as<std::int64_t>();
  tx.exec_prepared(named("crown", category), playerId, course, id);
  return id;
}

std::int64_t rankOf(pqxx::transaction_base& tx, std::int64_t id, Category category) {
  return tx.exec_prepared1(named("rank", category), id)[0].as<std::int64_t>();
}

// Whether an idle connection is still open: the server has neither closed it nor said
// anything on it (it speaks unasked only to say that it goes). A connection found closed here is
// let go before any query, so that a server that came back is used at once.
bool stillOpen(const pqxx::connection& connection) {
  pollfd socket{connection.sock(), POLLIN, 0};
  return socket.fd >= 0 && ::poll(&socket, 1, 0) == 0;
}

using ReadOnly = pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>;

}  // namespace

struct PostgresStore::Connection {
  explicit Connection(const std::string& url) : pq(url) {
    pq.set_client_encoding("UTF8");
    for (const auto& [name, sql] : statements()) pq.prepare(name, sql);
  }
  pqxx::connection pq;
};

PostgresStore::PostgresStore(std::string url) : url_(withConnectTimeout(std::move(url))) {
  withConnection([](Connection& connection) {
    pqxx::work tx(connection.pq);
    tx.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
    tx.exec(kSchema);
    tx.commit();
  });
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore::Connection> PostgresStore::take() {
  for (;;) {
    std::unique_ptr<Connection> connection;
    {
      std::lock_guard lock(mutex_);
      if (idle_.empty()) break;
      connection = std::move(idle_.back());
      idle_.pop_back();
    }
    if (stillOpen(connection->pq)) return connection;
  }
  try {
    return std::make_unique<Connection>(url_);
  } catch (const pqxx::failure& error) {
    throw StoreUnavailable(std::string("cannot reach the board's database: ") + error.what());
  }
}

void PostgresStore::giveBack(std::unique_ptr<Connection> connection) {
  if (!connection->pq.is_open()) return;
  std::lock_guard lock(mutex_);
  if (idle_.size() < kMaxIdle) idle_.push_back(std::move(connection));
}

void PostgresStore::dropIdle() {
  // The server that dropped one connection has most likely dropped them all: the next request
  // connects anew rather than finding the next dead one.
  std::vector<std::unique_ptr<Connection>> gone;
  std::lock_guard lock(mutex_);
  gone.swap(idle_);
}

void PostgresStore::withConnection(const Work& work) {
  std::unique_ptr<Connection> connection = take();
  try {
    work(*connection);
  } catch (const pqxx::sql_error& error) {
    if (connectionLost(error.sqlstate()) || !connection->pq.is_open()) {
      dropIdle();
    } else {
      giveBack(std::move(connection));
    }
    throw StoreUnavailable(std::string("the board's database: ") + error.what());
  } catch (const pqxx::failure& error) {
    // The connection broke, or a commit went unanswered: nothing is said to be kept.
    dropIdle();
    throw StoreUnavailable(std::string("the board's database is gone: ") + error.what());
  }
  giveBack(std::move(connection));
}

std::optional<Player> PostgresStore::findPlayer(const std::string& keyHash) {
  std::optional<Player> player;
  withConnection([&](Connection& connection) {
    ReadOnly tx(connection.pq);
    const pqxx::result found = tx.exec_prepared("find_player", keyHash);
    if (!found.empty()) {
      player = Player{found[0][0].as<std::int64_t>(), found[0][1].as<std::string>()};
    }
    tx.commit();
  });
  return player;
}

Player PostgresStore::addPlayer(const std::string& keyHash, const std::string& tag) {
  Player player;
  withConnection([&](Connection& connection) {
    pqxx::work tx(connection.pq);
    if (!tx.exec_params("SELECT 1 FROM players WHERE tag = $1", tag).empty()) {
      throw TagTaken("the tag " + tag + " is taken");
    }
    player.id = tx.exec_prepared1("add_player", keyHash, tag)[0].as<std::int64_t>();
    player.tag = tag;
    tx.commit();
  });
  return player;
}

AddOutcome PostgresStore::addGhost(const NewGhost& ghost) {
  std::optional<AddOutcome> outcome;
  const Category own = ghost.fullLaps ? Category::kFull : Category::kAny;
  withConnection([&](Connection& connection) {
    try {
      pqxx::work tx(connection.pq);
      // The player's row held: their entries are changed by one transaction at a time.
      tx.exec_prepared("lock_player", ghost.playerId);
      if (auto sent = raceSent(tx, ghost.raceHash)) {
        outcome = *sent;
        return;
      }
      const std::int64_t id =
          tx.exec_prepared1("add_ghost", ghost.playerId, ghost.course, ghost.fullLaps,
                            double{ghost.totalTicks}, double{ghost.lapTicks[0]},
                            double{ghost.lapTicks[1]}, double{ghost.lapTicks[2]}, ghost.name,
                            byteaOf(ghost.nameBytes), ghost.version, ghost.sent, ghost.raceHash,
                            byteaOf(ghost.ghost))[0]
              .as<std::int64_t>();
      std::int64_t entryOwn = crownFastest(tx, ghost.playerId, ghost.course, Category::kAny);
      if (ghost.fullLaps) entryOwn = crownFastest(tx, ghost.playerId, ghost.course, own);
      const std::int64_t rank = entryOwn == id ? rankOf(tx, id, own) : 0;
      tx.commit();
      outcome = Added{id, rank};
    } catch (const pqxx::unique_violation&) {
      // Another player's send of the same race was committed first, after this one looked.
      pqxx::read_transaction tx(connection.pq);
      auto sent = raceSent(tx, ghost.raceHash);
      if (!sent) throw;
      outcome = *sent;
    }
  });
  return *outcome;
}

std::vector<BoardEntry> PostgresStore::top(int course, Category category, int n) {
  std::vector<BoardEntry> entries;
  withConnection([&](Connection& connection) {
    ReadOnly tx(connection.pq);
    const pqxx::result rows = tx.exec_prepared(named("top", category), course, std::max(n, 0));
    for (const pqxx::row& row : rows) {
      entries.push_back(entryOf(row, static_cast<std::int64_t>(entries.size()) + 1));
    }
    tx.commit();
  });
  return entries;
}

std::optional<std::vector<BoardEntry>> PostgresStore::around(std::int64_t id, Category category,
                                                             int span) {
  std::optional<std::vector<BoardEntry>> entries;
  span = std::max(span, 0);
  withConnection([&](Connection& connection) {
    ReadOnly tx(connection.pq);
    if (tx.exec_prepared(named("in_table", category), id).empty()) return;
    const std::int64_t rank = rankOf(tx, id, category);
    const pqxx::result above = tx.exec_prepared(named("above", category), id, span);
    const pqxx::result from = tx.exec_prepared(named("from", category), id, span + 1);
    entries.emplace();
    std::int64_t at = rank - static_cast<std::int64_t>(above.size());
    for (auto row = above.rbegin(); row != above.rend(); ++row) {
      entries->push_back(entryOf(*row, at++));
    }
    for (const pqxx::row& row : from) entries->push_back(entryOf(row, at++));
    tx.commit();
  });
  return entries;
}

std::optional<BoardStore::Kept> PostgresStore::ghost(std::int64_t id) {
  std::optional<Kept> kept;
  withConnection([&](Connection& connection) {
    ReadOnly tx(connection.pq);
    const pqxx::result found = tx.exec_prepared("ghost", id);
    if (!found.empty()) {
      const pqxx::row row = found[0];
      kept = Kept{entryOf(row, 0), bytesOf(row[11]), row[12].as<bool>(), row[13].as<std::string>()};
    }
    tx.commit();
  });
  return kept;
}

std::vector<StoredGhost> PostgresStore::ghostsAfter(std::int64_t afterId, int limit) {
  std::vector<StoredGhost> ghosts;
  withConnection([&](Connection& connection) {
    ReadOnly tx(connection.pq);
    for (const pqxx::row& row : tx.exec_prepared("ghosts_after", afterId, std::max(limit, 0))) {
      ghosts.push_back(StoredGhost{row[0].as<std::int64_t>(), bytesOf(row[1])});
    }
    tx.commit();
  });
  return ghosts;
}

bool PostgresStore::hide(std::int64_t id, const std::string& why) {
  bool found = false;
  withConnection([&](Connection& connection) {
    pqxx::work tx(connection.pq);
    const pqxx::result owner = tx.exec_prepared("ghost_owner", id);
    if (owner.empty()) return;
    const auto playerId = owner[0][0].as<std::int64_t>();
    const int course = owner[0][1].as<int>();
    tx.exec_prepared("lock_player", playerId);
    tx.exec_prepared("hide_ghost", id, why);
    crownFastest(tx, playerId, course, Category::kAny);
    crownFastest(tx, playerId, course, Category::kFull);
    tx.commit();
    found = true;
  });
  return found;
}

}  // namespace lapo
