// The board's data behind one interface: players, the ghosts they sent, and the tables of each
// course. SQLite and PostgreSQL keep the same schema and answer the same way; whatever a store
// says was kept is committed before it says so.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "game/timed_race.h"

namespace lapo {

// The two tables of a course: "full" takes a race only when each of its laps goes round the
// course past every checkpoint; "any" takes every checked race.
enum class Category { kFull, kAny };

struct Player {
  std::int64_t id = 0;
  std::string tag;  // the short tag shown beside a name, so that two ALICEs are told apart
};

// A checked ghost as the board keeps it.
struct NewGhost {
  std::int64_t playerId = 0;
  int course = 0;
  bool fullLaps = false;  // every lap passed every checkpoint in order
  float totalTicks = 0;   // the race total, in ticks
  LapTicks lapTicks{};    // the three laps, in ticks
  std::string name;       // the driver's name, UTF-8, as the game shows it
  std::string nameBytes;  // the same in the ghost's own bytes (Shift-JIS)
  std::string version;    // the game's version that drove it
  std::string sent;       // when it came, "2026-12-21T12:34:56Z"
  std::string raceHash;   // hex digest of the course and the keys: the same race
  std::string ghost;      // the bytes to keep (as given, never looked into)
};

// One entry of a table, or a ghost as stored (rank 0 when it stands in no table).
struct BoardEntry {
  std::int64_t id = 0;
  std::int64_t rank = 0;
  int course = 0;
  bool fullLaps = false;
  float totalTicks = 0;
  LapTicks lapTicks{};
  std::string name;
  std::string tag;
  std::string version;
  std::string sent;
};

// A race already on the board: who sent it first, and when.
struct AlreadySent {
  std::int64_t id = 0;
  std::string name;
  std::string tag;
  std::string sent;
};

struct Added {
  std::int64_t id = 0;
  // The entry's place in its own category's table ("full" when it drives full laps, else
  // "any"); 0 when the player has a better race there, which stays their entry.
  std::int64_t rank = 0;
};

using AddOutcome = std::variant<Added, AlreadySent>;

// A stored ghost to drive again.
struct StoredGhost {
  std::int64_t id = 0;
  std::string ghost;
};

// The store cannot answer now (full, locked, gone, the server stopped): the board says 503 and
// the next request tries again.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tag asked for a new player is another player's already: the board draws another.
class TagTaken : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;

  // Every call may be made from many threads at once, and throws StoreUnavailable when the
  // database cannot be reached or written.

  // The player whose key hashes to `keyHash`, if there is one.
  virtual std::optional<Player> findPlayer(const std::string& keyHash) = 0;
  // A new player with `keyHash` and `tag` (both unique); TagTaken when the tag is taken.
  virtual Player addPlayer(const std::string& keyHash, const std::string& tag) = 0;
  // Keeps `ghost` in one transaction: refused as AlreadySent when a ghost of the same race hash
  // is kept (hidden or not, by anyone), else stored, and made the player's entry in each table
  // it belongs to ("any" always, "full" when it drives full laps) where it is faster than the
  // player's entry there (an equal time keeps the earlier).
  virtual AddOutcome addGhost(const NewGhost& ghost) = 0;
  // The first `n` entries of a course's table, fastest first (an equal total: the earlier sent
  // first), hidden ghosts never among them; ranks count from 1.
  virtual std::vector<BoardEntry> top(int course, Category category, int n) = 0;
  // The entries around the entry `id` of the table (`span` above and below it, and it), or
  // nothing when `id` is not in that table.
  virtual std::optional<std::vector<BoardEntry>> around(std::int64_t id, Category category,
                                                        int span) = 0;
  // The ghost `id` as stored, with its hidden reason, if there is such a ghost.
  struct Kept {
    BoardEntry entry;  // rank 0
    std::string ghost;
    bool hidden = false;
    std::string why;
  };
  virtual std::optional<Kept> ghost(std::int64_t id) = 0;
  // Up to `limit` ghosts that are not hidden, of ids above `afterId`, in the order of their ids.
  virtual std::vector<StoredGhost> ghostsAfter(std::int64_t afterId, int limit) = 0;
  // Hides the ghost `id` with `why` (never deleted): it leaves the tables, and the player's
  // fastest ghost that is not hidden takes its place there. False when there is no such ghost.
  virtual bool hide(std::int64_t id, const std::string& why) = 0;
};

}  // namespace lapo
