// The board's store, the same on SQLite and on PostgreSQL: its players, the ghosts it keeps, the
// tables of each course, hiding, and one place on the board for a race however many send it at
// once; and on PostgreSQL, a server that stops under the board and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "board/board_store.h"
#include "board/postgres_server.h"
#include "board/postgres_store.h"
#include "board/sqlite_store.h"
#include "support/files.h"

namespace lapo {
namespace {

using lapo::testing::PostgresServer;

enum class Backend { kSqlite, kPostgres };

void PrintTo(Backend backend, std::ostream* out) {
  *out << (backend == Backend::kSqlite ? "SQLite" : "PostgreSQL");
}

// Where the stores of one test keep the board: every store opened on it sees the same board.
class StorePlace {
 public:
  virtual ~StorePlace() = default;
  virtual std::unique_ptr<BoardStore> open() = 0;
};

class SqlitePlace final : public StorePlace {
 public:
  std::unique_ptr<BoardStore> open() override {
    return std::make_unique<SqliteStore>(dir_.path() / "board.db");
  }

 private:
  lapo::testing::ScratchDir dir_;
};

// A database of its own on the run's shared server, dropped after the test.
class PostgresPlace final : public StorePlace {
 public:
  explicit PostgresPlace(PostgresServer& server) : server_(server), url_(server.newDatabase()) {}
  ~PostgresPlace() override {
    try {
      server_.dropDatabase(url_);
    } catch (const std::exception&) {
      // The server goes with the run anyway.
    }
  }
  std::unique_ptr<BoardStore> open() override { return std::make_unique<PostgresStore>(url_); }

 private:
  PostgresServer& server_;
  std::string url_;
};

std::string bytesOfEveryValue() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes + bytes;
}

class StoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::kPostgres) {
      if (auto why = PostgresServer::missing()) GTEST_SKIP() << *why;
      place_ = std::make_unique<PostgresPlace>(lapo::testing::sharedPostgresServer());
    } else {
      place_ = std::make_unique<SqlitePlace>();
    }
    store_ = place_->open();
  }

  BoardStore& store() { return *store_; }
  StorePlace& place() { return *place_; }

  Player player(const std::string& tag) { return store_->addPlayer("hash-of-" + tag, tag); }

  // A checked race of `who`, a race of its own unless given the hash of another.
  NewGhost race(const Player& who, int course, float total, bool fullLaps = true,
                std::string raceHash = "") {
    NewGhost ghost;
    ghost.playerId = who.id;
    ghost.course = course;
    ghost.fullLaps = fullLaps;
    ghost.totalTicks = total;
    ghost.lapTicks = {total / 3, total / 3, total - 2 * (total / 3)};
    ghost.name = "DRIVER " + who.tag;
    ghost.nameBytes = "\x83\x68\x83\x89";
    ghost.version = "1.4.0";
    ghost.sent = "2026-12-21T12:00:" + std::to_string(10 + races_ % 50) + "Z";
    ghost.raceHash = raceHash.empty() ? "race-" + std::to_string(++races_) : raceHash;
    ghost.ghost = "ghost bytes of " + ghost.raceHash;
    return ghost;
  }

  // Keeps `ghost`, which must not be on the board yet.
  Added keep(const NewGhost& ghost) {
    const AddOutcome outcome = store_->addGhost(ghost);
    if (const auto* added = std::get_if<Added>(&outcome)) return *added;
    ADD_FAILURE() << "race " << ghost.raceHash << " taken as already sent";
    return {};
  }

  std::vector<std::int64_t> tableIds(int course, Category category) {
    std::vector<std::int64_t> ids;
    const std::vector<BoardEntry> entries = store_->top(course, category, 100);
    for (std::size_t at = 0; at < entries.size(); ++at) {
      EXPECT_EQ(entries[at].rank, static_cast<std::int64_t>(at) + 1);
      ids.push_back(entries[at].id);
    }
    return ids;
  }

  std::unique_ptr<StorePlace> place_;
  std::unique_ptr<BoardStore> store_;
  int races_ = 0;
};

using Ids = std::vector<std::int64_t>;

TEST_P(StoreTest, FindsAPlayerOnlyByTheirKey) {
  EXPECT_FALSE(store().findPlayer("hash-of-AB12"));
  const Player alice = player("AB12");
  const Player bob = player("CD34");
  EXPECT_NE(alice.id, bob.id);
  EXPECT_EQ(alice.tag, "AB12");

  const std::optional<Player> found = store().findPlayer("hash-of-AB12");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, alice.id);
  EXPECT_EQ(found->tag, "AB12");
  EXPECT_EQ(store().findPlayer("hash-of-CD34")->id, bob.id);
  EXPECT_FALSE(store().findPlayer("hash-of-EF56"));
  EXPECT_FALSE(store().findPlayer("AB12"));  // a tag is no key
}

TEST_P(StoreTest, RefusesASecondPlayerWithATakenKeyOrTag) {
  const Player alice = player("AB12");
  struct Case {
    const char* what;
    std::string keyHash;
    std::string tag;
  };
  for (const Case& taken :
       {Case{"the key", "hash-of-AB12", "ZZ99"}, Case{"the tag", "another-hash", "AB12"}}) {
    SCOPED_TRACE(taken.what);
    EXPECT_THROW(store().addPlayer(taken.keyHash, taken.tag), std::exception);
  }
  // A taken tag is told as such, so that the board draws another.
  EXPECT_THROW(store().addPlayer("another-hash", "AB12"), TagTaken);
  EXPECT_EQ(store().findPlayer("hash-of-AB12")->tag, "AB12");
  EXPECT_FALSE(store().findPlayer("another-hash"));
  // A refused player leaves the store as it was, and it goes on taking others.
  const Player zoe = store().addPlayer("another-hash", "ZZ99");
  EXPECT_NE(zoe.id, alice.id);
  EXPECT_EQ(store().findPlayer("another-hash")->id, zoe.id);
}

TEST_P(StoreTest, GivesBackAGhostAsKept) {
  const Player alice = player("O'B1");
  NewGhost sent = race(alice, 2, 1919.5f, false);
  sent.lapTicks = {640.25f, 639.75f, 639.5f};
  sent.name = "アリス O'Brien'); DROP TABLE ghosts; --";
  sent.nameBytes = std::string("\x83\x41\x00\x83\x8a", 5);
  sent.version = "1.4.0-rc1";
  sent.sent = "2026-12-21T12:34:56Z";
  sent.ghost = bytesOfEveryValue();
  const Added added = keep(sent);
  EXPECT_EQ(added.rank, 1);

  const std::optional<BoardStore::Kept> kept = store().ghost(added.id);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->ghost, sent.ghost);
  EXPECT_FALSE(kept->hidden);
  EXPECT_EQ(kept->why, "");
  const BoardEntry& entry = kept->entry;
  EXPECT_EQ(entry.id, added.id);
  EXPECT_EQ(entry.rank, 0);
  EXPECT_EQ(entry.course, 2);
  EXPECT_FALSE(entry.fullLaps);
  EXPECT_EQ(entry.totalTicks, 1919.5f);
  EXPECT_EQ(entry.lapTicks, sent.lapTicks);
  EXPECT_EQ(entry.name, sent.name);
  EXPECT_EQ(entry.tag, "O'B1");
  EXPECT_EQ(entry.version, "1.4.0-rc1");
  EXPECT_EQ(entry.sent, "2026-12-21T12:34:56Z");

  EXPECT_FALSE(store().ghost(added.id + 1));
  EXPECT_FALSE(store().ghost(0));
}

TEST_P(StoreTest, RefusesARaceAlreadyKeptByAnyone) {
  const Player alice = player("AB12");
  const Player bob = player("CD34");
  NewGhost first = race(alice, 1, 3000, true, "the-race");
  first.sent = "2026-12-20T08:00:00Z";
  const Added kept = keep(first);

  // Bob's copy of Alice's race, and then again once Alice's is hidden: the race stays hers.
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    if (hidden) {
      ASSERT_TRUE(store().hide(kept.id, "copied"));
    }
    const AddOutcome again = store().addGhost(race(bob, 1, 2000, true, "the-race"));
    const auto* already = std::get_if<AlreadySent>(&again);
    ASSERT_NE(already, nullptr);
    EXPECT_EQ(already->id, kept.id);
    EXPECT_EQ(already->name, "DRIVER AB12");
    EXPECT_EQ(already->tag, "AB12");
    EXPECT_EQ(already->sent, "2026-12-20T08:00:00Z");
  }
  EXPECT_EQ(tableIds(1, Category::kAny), Ids{});
  EXPECT_EQ(store().ghostsAfter(0, 10).size(), 0u);
  EXPECT_FALSE(store().ghost(kept.id + 1));
}

TEST_P(StoreTest, MakesThePlayersFastestRaceTheirEntry) {
  struct Case {
    const char* what;
    float first;
    float second;
    std::int64_t secondRank;  // the rival stands at 2950
    bool secondIsEntry;
  };
  const Case cases[] = {
      {"a faster race takes the place", 3000, 2900, 1, true},
      {"a faster race behind the rival", 3000, 2990, 2, true},
      {"a slower race is kept out", 3000, 3100, 0, false},
      {"an equal race keeps the earlier", 3000, 3000, 0, false},
  };
  const Player rival = player("RV00");
  int course = 0;
  for (const Case& c : cases) {
    for (const bool full : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (full ? ", full laps" : ", not full laps"));
      ++course;  // a course of its own for each case
      const Player alice = player("AL" + std::to_string(course));
      const Added rivalEntry = keep(race(rival, course, 2950, full));
      const Added first = keep(race(alice, course, c.first, full));
      const Added second = keep(race(alice, course, c.second, full));
      EXPECT_EQ(first.rank, 2);
      EXPECT_EQ(second.rank, c.secondRank);
      const std::int64_t entry = c.secondIsEntry ? second.id : first.id;
      const Ids expected =
          c.secondRank == 1 ? Ids{entry, rivalEntry.id} : Ids{rivalEntry.id, entry};
      EXPECT_EQ(tableIds(course, Category::kAny), expected);
      EXPECT_EQ(tableIds(course, Category::kFull), full ? expected : Ids{});
      EXPECT_TRUE(store().ghost(c.secondIsEntry ? first.id : second.id));  // kept all the same
    }
  }
}

TEST_P(StoreTest, TakesFullLapsIntoBothTablesAndOtherRacesIntoAnyAlone) {
  const Player alice = player("AL01");
  const Player bob = player("BO02");
  const Player carol = player("CA03");
  const Added aliceFull = keep(race(alice, 1, 3000, true));
  EXPECT_EQ(aliceFull.rank, 1);
  const Added bobCut = keep(race(bob, 1, 2500, false));
  EXPECT_EQ(bobCut.rank, 1);  // in the "any" table, its own
  EXPECT_EQ(tableIds(1, Category::kFull), (Ids{aliceFull.id}));
  EXPECT_EQ(tableIds(1, Category::kAny), (Ids{bobCut.id, aliceFull.id}));

  // Alice's cut race takes her place in "any" only; her full race stays in "full".
  const Added aliceCut = keep(race(alice, 1, 2800, false));
  EXPECT_EQ(aliceCut.rank, 2);
  EXPECT_EQ(tableIds(1, Category::kFull), (Ids{aliceFull.id}));
  EXPECT_EQ(tableIds(1, Category::kAny), (Ids{bobCut.id, aliceCut.id}));

  // A faster full race of hers, slower than her cut one: her entry in "full" alone.
  const Added aliceFaster = keep(race(alice, 1, 2900, true));
  EXPECT_EQ(aliceFaster.rank, 1);
  EXPECT_EQ(tableIds(1, Category::kFull), (Ids{aliceFaster.id}));
  EXPECT_EQ(tableIds(1, Category::kAny), (Ids{bobCut.id, aliceCut.id}));

  const Added carolFull = keep(race(carol, 1, 2950, true));
  EXPECT_EQ(carolFull.rank, 2);
  EXPECT_EQ(tableIds(1, Category::kAny), (Ids{bobCut.id, aliceCut.id, carolFull.id}));
}

TEST_P(StoreTest, ListsATableByTotalThenByWhoSentFirst) {
  const float totals[] = {3000, 2900, 3000, 2800, 3100};
  Ids ids;
  for (std::size_t at = 0; at < std::size(totals); ++at) {
    ids.push_back(keep(race(player("P" + std::to_string(at)), 1, totals[at])).id);
  }
  keep(race(player("OTHER"), 2, 1000));  // another course's table

  const std::vector<BoardEntry> all = store().top(1, Category::kFull, 10);
  const Ids expected = {ids[3], ids[1], ids[0], ids[2], ids[4]};
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t at = 0; at < all.size(); ++at) {
    EXPECT_EQ(all[at].id, expected[at]);
    EXPECT_EQ(all[at].rank, static_cast<std::int64_t>(at) + 1);
    EXPECT_EQ(all[at].course, 1);
  }
  EXPECT_EQ(all[0].tag, "P3");
  EXPECT_EQ(all[0].name, "DRIVER P3");
  EXPECT_EQ(all[0].totalTicks, 2800);

  const std::vector<BoardEntry> two = store().top(1, Category::kFull, 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].id, ids[1]);
  EXPECT_EQ(tableIds(3, Category::kAny), Ids{});
}

TEST_P(StoreTest, ShowsTheEntriesAroundAnEntry) {
  // Seven entries, ranks 1 to 7 in the order made.
  Ids byRank;
  for (int at = 0; at < 7; ++at) {
    byRank.push_back(
        keep(race(player("R" + std::to_string(at)), 1, 2000.0f + 10.0f * static_cast<float>(at)))
            .id);
  }
  struct Case {
    int rank;
    int span;
    int firstRank;
    int lastRank;
  };
  for (const Case& c : {Case{4, 2, 2, 6}, Case{1, 2, 1, 3}, Case{7, 2, 5, 7}, Case{3, 0, 3, 3},
                        Case{2, 10, 1, 7}}) {
    SCOPED_TRACE("rank " + std::to_string(c.rank) + ", span " + std::to_string(c.span));
    const auto entries = store().around(byRank[c.rank - 1], Category::kFull, c.span);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), static_cast<std::size_t>(c.lastRank - c.firstRank + 1));
    for (std::size_t at = 0; at < entries->size(); ++at) {
      const std::int64_t rank = c.firstRank + static_cast<std::int64_t>(at);
      EXPECT_EQ((*entries)[at].rank, rank);
      EXPECT_EQ((*entries)[at].id, byRank[rank - 1]);
    }
  }
}

TEST_P(StoreTest, ShowsNothingAroundAGhostOutOfTheTable) {
  const Player alice = player("AL01");
  const Added entry = keep(race(alice, 1, 2000, true));
  const Added slower = keep(race(alice, 1, 2100, true));
  const Added cut = keep(race(player("BO02"), 1, 1500, false));
  const Added hidden = keep(race(player("CA03"), 1, 1800, true));
  ASSERT_TRUE(store().hide(hidden.id, "cheated"));

  struct Case {
    const char* what;
    std::int64_t id;
    Category category;
  };
  for (const Case& c : {Case{"no such ghost", cut.id + 100, Category::kAny},
                        Case{"a cut race in the full table", cut.id, Category::kFull},
                        Case{"the player's slower race", slower.id, Category::kAny},
                        Case{"a hidden race", hidden.id, Category::kFull}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(store().around(c.id, c.category, 3));
  }
  const auto any = store().around(entry.id, Category::kAny, 3);
  ASSERT_TRUE(any);
  ASSERT_EQ(any->size(), 2u);
  EXPECT_EQ((*any)[1].id, entry.id);
  EXPECT_EQ((*any)[1].rank, 2);
}

TEST_P(StoreTest, GivesTheGhostsAfterAnIdPageByPage) {
  Ids ids;
  for (int at = 0; at < 5; ++at) {
    ids.push_back(keep(race(player("P" + std::to_string(at)), 1 + at % 3, 2000)).id);
  }
  ASSERT_TRUE(store().hide(ids[2], "cheated"));  // never driven again

  struct Page {
    std::int64_t after;
    Ids expected;
  };
  for (const Page& page : {Page{0, {ids[0], ids[1]}}, Page{ids[1], {ids[3], ids[4]}},
                           Page{ids[4], {}}, Page{ids[0], {ids[1], ids[3]}}}) {
    SCOPED_TRACE("after " + std::to_string(page.after));
    const std::vector<StoredGhost> ghosts = store().ghostsAfter(page.after, 2);
    Ids got;
    for (const StoredGhost& ghost : ghosts) {
      got.push_back(ghost.id);
      EXPECT_EQ(ghost.ghost, store().ghost(ghost.id)->ghost);
    }
    EXPECT_EQ(got, page.expected);
  }
  EXPECT_EQ(store().ghostsAfter(0, 100).size(), 4u);
}

TEST_P(StoreTest, HidingAnEntryGivesThePlayersNextFastestItsPlace) {
  const Player alice = player("AL01");
  const Player bob = player("BO02");
  const Added aliceFull = keep(race(alice, 1, 3000, true));
  const Added aliceCut = keep(race(alice, 1, 2800, false));
  const Added aliceSlow = keep(race(alice, 1, 3100, true));
  const Added bobFull = keep(race(bob, 1, 2900, true));
  ASSERT_EQ(tableIds(1, Category::kFull), (Ids{bobFull.id, aliceFull.id}));
  ASSERT_EQ(tableIds(1, Category::kAny), (Ids{aliceCut.id, bobFull.id}));

  ASSERT_TRUE(store().hide(aliceFull.id, "cut the corner"));
  EXPECT_EQ(tableIds(1, Category::kFull), (Ids{bobFull.id, aliceSlow.id}));
  EXPECT_EQ(tableIds(1, Category::kAny), (Ids{aliceCut.id, bobFull.id}));
  const std::optional<BoardStore::Kept> kept = store().ghost(aliceFull.id);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->hidden);
  EXPECT_EQ(kept->why, "cut the corner");
  EXPECT_EQ(kept->ghost, "ghost bytes of race-1");  // never deleted

  ASSERT_TRUE(store().hide(aliceCut.id, "edited"));
  EXPECT_EQ(tableIds(1, Category::kAny), (Ids{bobFull.id, aliceSlow.id}));
  ASSERT_TRUE(store().hide(bobFull.id, "edited"));
  EXPECT_EQ(tableIds(1, Category::kFull), (Ids{aliceSlow.id}));
  EXPECT_EQ(tableIds(1, Category::kAny), (Ids{aliceSlow.id}));

  EXPECT_FALSE(store().hide(bobFull.id + 100, "no such ghost"));
  // A slower race sent after the hiding stays out: the next fastest is already the entry.
  EXPECT_EQ(keep(race(alice, 1, 3200, true)).rank, 0);
}

TEST_P(StoreTest, KeepsOneGhostOfARaceAndOneEntryOfAPlayerHoweverSentAtOnce) {
  struct Case {
    const char* what;
    bool twoStores;  // two boards on one database, else two threads of one board
    bool onePlayer;  // one player sending from both, else two players
    bool sameRace;   // both send the same race, else each its own
  };
  constexpr int kRounds = 40;
  int course = 0;
  std::size_t keptInAll = 0;
  for (const Case& c : {Case{"one race, two threads, two players", false, false, true},
                        Case{"one race, two stores, two players", true, false, true},
                        Case{"one race, two stores, one player", true, true, true},
                        Case{"two races, two threads, one player", false, true, false},
                        Case{"two races, two stores, one player", true, true, false}}) {
    SCOPED_TRACE(c.what);
    ++course;
    std::unique_ptr<BoardStore> other = c.twoStores ? place().open() : nullptr;
    BoardStore* stores[] = {&store(), other ? other.get() : &store()};
    const Player alice = player("AL" + std::to_string(course));
    const Player players[] = {alice, c.onePlayer ? alice : player("BO" + std::to_string(course))};

    std::barrier together(2);
    std::mutex mutex;
    struct Sent {
      std::int64_t playerId;
      float total;
      Added added;
    };
    std::vector<Sent> added;
    std::vector<AlreadySent> refused;
    std::vector<std::string> failures;
    auto send = [&](int side) {
      for (int round = 0; round < kRounds; ++round) {
        // Every round faster than the one before, so that each send may change the entry.
        const float total = 3000.0f - static_cast<float>(round) - 0.5f * static_cast<float>(side);
        std::string hash = "course-" + std::to_string(course) + "-round-" + std::to_string(round);
        if (!c.sameRace) hash += "-side-" + std::to_string(side);
        const NewGhost ghost = race(players[side], course, total, true, hash);
        together.arrive_and_wait();  // both send at once
        try {
          const AddOutcome outcome = stores[side]->addGhost(ghost);
          const std::lock_guard lock(mutex);
          if (const auto* kept = std::get_if<Added>(&outcome)) {
            added.push_back({ghost.playerId, ghost.totalTicks, *kept});
          } else {
            refused.push_back(std::get<AlreadySent>(outcome));
          }
        } catch (const std::exception& error) {
          const std::lock_guard lock(mutex);
          failures.push_back(error.what());
        }
      }
    };
    std::thread first(send, 0);
    std::thread second(send, 1);
    first.join();
    second.join();

    EXPECT_EQ(failures, std::vector<std::string>{});
    const std::size_t races = c.sameRace ? kRounds : 2 * kRounds;
    EXPECT_EQ(added.size(), races);
    EXPECT_EQ(refused.size(), 2 * kRounds - races);
    keptInAll += races;
    Ids keptIds;
    for (const Sent& kept : added) keptIds.push_back(kept.added.id);
    for (const AlreadySent& already : refused) {
      EXPECT_NE(std::find(keptIds.begin(), keptIds.end(), already.id), keptIds.end());
    }
    // Each player's one entry is the fastest of the races kept as theirs.
    std::vector<Sent> entries;
    for (const Sent& kept : added) {
      auto same = std::find_if(entries.begin(), entries.end(),
                               [&](const Sent& entry) { return entry.playerId == kept.playerId; });
      if (same == entries.end()) {
        entries.push_back(kept);
      } else if (kept.total < same->total) {
        *same = kept;
      }
    }
    std::sort(entries.begin(), entries.end(),
              [](const Sent& a, const Sent& b) { return a.total < b.total; });
    Ids expected;
    for (const Sent& entry : entries) expected.push_back(entry.added.id);
    EXPECT_EQ(tableIds(course, Category::kFull), expected);
    EXPECT_EQ(tableIds(course, Category::kAny), expected);
  }
  EXPECT_EQ(store().ghostsAfter(0, 1000).size(), keptInAll);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         [](const ::testing::TestParamInfo<Backend>& backend) {
                           return backend.param == Backend::kSqlite ? "Sqlite" : "Postgres";
                         });

// The server stopped under a board and started again: the board says it cannot answer while
// the server is away, and answers again by itself once it is back.
class PostgresOutageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = PostgresServer::missing()) GTEST_SKIP() << *why;
    server_.emplace();
    url_ = server_->newDatabase();
  }

  std::optional<PostgresServer> server_;  // its own, to stop without troubling other tests
  std::string url_;
};

TEST_F(PostgresOutageTest, AnswersUnavailableWhileTheServerIsAwayAndRecovers) {
  PostgresStore store(url_);
  const Player alice = store.addPlayer("hash-of-AL01", "AL01");
  NewGhost ghost;
  ghost.playerId = alice.id;
  ghost.course = 1;
  ghost.fullLaps = true;
  ghost.totalTicks = 3000;
  ghost.raceHash = "before";
  ghost.ghost = "bytes";
  ASSERT_TRUE(std::holds_alternative<Added>(store.addGhost(ghost)));
  // Several threads at once, so that the board holds more than one connection.
  std::vector<std::thread> readers;
  for (int at = 0; at < 4; ++at) {
    readers.emplace_back([&] {
      for (int read = 0; read < 20; ++read) store.top(1, Category::kAny, 10);
    });
  }
  for (std::thread& reader : readers) reader.join();

  server_->stop();
  EXPECT_THROW(store.top(1, Category::kAny, 10), StoreUnavailable);
  ghost.raceHash = "while away";
  EXPECT_THROW(store.addGhost(ghost), StoreUnavailable);
  EXPECT_THROW(store.findPlayer("hash-of-AL01"), StoreUnavailable);
  EXPECT_THROW(PostgresStore{url_}, StoreUnavailable);

  server_->start();
  EXPECT_EQ(store.top(1, Category::kAny, 10).size(), 1u);
  ghost.raceHash = "after";
  ghost.totalTicks = 2900;
  const AddOutcome after = store.addGhost(ghost);
  ASSERT_TRUE(std::holds_alternative<Added>(after));
  EXPECT_EQ(std::get<Added>(after).rank, 1);
  EXPECT_EQ(store.top(1, Category::kAny, 10).size(), 1u);  // the race sent while away was not kept
  EXPECT_EQ(store.ghostsAfter(0, 10).size(), 2u);
}

TEST_F(PostgresOutageTest, RecoversFromARestartItDidNotSee) {
  PostgresStore store(url_);
  const Player alice = store.addPlayer("hash-of-AL01", "AL01");
  std::vector<std::thread> readers;
  for (int at = 0; at < 4; ++at) {
    readers.emplace_back([&] {
      for (int read = 0; read < 20; ++read) store.findPlayer("hash-of-AL01");
    });
  }
  for (std::thread& reader : readers) reader.join();

  server_->stop();
  server_->start();
  // The connections the board held were closed by the server as it went: none is tried.
  const std::optional<Player> found = store.findPlayer("hash-of-AL01");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, alice.id);
}

}  // namespace
}  // namespace lapo
