// The real lapo-board over HTTP, on SQLite and on PostgreSQL: what it serves, senders that are
// slow or send too much, a kill -9 under load, two servers sent the same race at once, and the
// database going away under it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "board/board_ghosts.h"
#include "board/board_process.h"
#include "board/ghost_pack.h"
#include "board/postgres_server.h"
#include "board/sqlite_store.h"
#include "support/files.h"

namespace lapo::testing {

namespace {

constexpr char kGhostType[] = "application/octet-stream";

httplib::Client clientOf(const BoardProcess& board) {
  httplib::Client client("127.0.0.1", board.port());
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  return client;
}

// The bytes a raw socket gets back for `request` (sent in pieces `pause` apart, when given).
std::string rawExchange(int port, const std::vector<std::string>& pieces,
                        std::chrono::milliseconds pause = std::chrono::milliseconds(0)) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval wait{20, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "";
  }
  for (const std::string& piece : pieces) {
    if (send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) < 0) break;
    std::this_thread::sleep_for(pause);
  }
  std::string answer;
  char buffer[4096];
  for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return answer;
}

// Where a test's board keeps its data: a SQLite file of its own, or a database of its own on
// the PostgreSQL server of the run.
class BoardOnStore : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      db = "sqlite:" + (dir.path() / "board.db").string();
      return;
    }
    if (const std::optional<std::string> why = PostgresServer::missing()) GTEST_SKIP() << *why;
    db = sharedPostgresServer().newDatabase();
  }
  void TearDown() override {
    if (GetParam() != "sqlite" && !db.empty()) {
      if (!sharedPostgresServer().running()) sharedPostgresServer().start();
      sharedPostgresServer().dropDatabase(db);
    }
  }

  ScratchDir dir;
  std::string db;
};

TEST_P(BoardOnStore, ServesTheApiItsPageAndTheGamePageOnOneOrigin) {
  std::filesystem::create_directory(dir.path() / "page");
  std::ofstream(dir.path() / "page" / "index.html") << "<!DOCTYPE html><title>LAPO</title>";
  BoardProcess board({"--db", db, "--page", (dir.path() / "page").string()});
  httplib::Client client = clientOf(board);

  const auto sent = client.Post("/api/ghosts", goldenGhosts().alice, kGhostType);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 201) << sent->body;
  EXPECT_EQ(sent->get_header_value("Content-Type"), "application/json");

  const auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("ALICE"), std::string::npos);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
            std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");

  const auto game = client.Get("/play/");
  ASSERT_TRUE(game);
  EXPECT_EQ(game->status, 200);
  EXPECT_NE(game->body.find("<title>LAPO</title>"), std::string::npos);
  EXPECT_EQ(game->get_header_value("Content-Security-Policy"), "frame-ancestors 'none'");

  const auto outside = client.Get("/play/../../etc/passwd");
  ASSERT_TRUE(outside);
  EXPECT_NE(outside->status, 200);
  EXPECT_EQ(board.stop(), 0);
}

TEST_P(BoardOnStore, ASlowOrHugeBodyIsCutOff) {
  BoardProcess board({"--db", db, "--body-seconds", "1"});
  const std::string head =
      "POST /api/ghosts HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n";
  // A declared size beyond any ghost file is refused before a byte of it is read.
  const std::string huge = rawExchange(board.port(), {head + "Content-Length: 100000000\r\n\r\n"});
  EXPECT_EQ(huge.rfind("HTTP/1.1 413", 0), 0U) << huge;

  // A ghost trickled a byte at a time is cut off once the body's time is up.
  const std::string& ghost = goldenGhosts().alice;
  std::vector<std::string> pieces{head + "Content-Length: " + std::to_string(ghost.size()) +
                                  "\r\n\r\n"};
  for (std::size_t i = 0; i < 15; ++i) pieces.push_back(ghost.substr(i, 1));
  const std::string slow = rawExchange(board.port(), pieces, std::chrono::milliseconds(100));
  EXPECT_EQ(slow.rfind("HTTP/1.1 408", 0), 0U) << slow;

  // and the board goes on answering.
  httplib::Client client = clientOf(board);
  const auto sent = client.Post("/api/ghosts", ghost, kGhostType);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 201);
}

// Sends the races `first` to `last` of ALICE's ghost on `threads` threads until `stop`; the id
// of each send answered 201, with its bytes.
struct Kept {
  std::mutex mutex;
  std::vector<std::pair<int, std::string>> ghosts;
};

void sendRaces(int port, int first, int last, int threads, Kept& kept, std::atomic<bool>& stop) {
  std::atomic<int> next{first};
  std::vector<std::jthread> senders;
  for (int t = 0; t < threads; ++t) {
    senders.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(10);
      for (int race = next++; race <= last && !stop; race = next++) {
        const std::string ghost = anotherRaceOf(goldenGhosts().alice, race);
        const auto sent = client.Post("/api/ghosts", ghost, kGhostType);
        if (!sent || sent->status != 201) continue;
        const int id = nlohmann::json::parse(sent->body).at("id");
        const std::lock_guard<std::mutex> lock(kept.mutex);
        kept.ghosts.emplace_back(id, ghost);
      }
    });
  }
}

TEST_P(BoardOnStore, NoSendAnsweredIsLostWhenTheServerIsKilledUnderLoad) {
  Kept kept;
  {
    BoardProcess board({"--db", db, "--sends-per-minute", "0"});
    std::atomic<bool> stop{false};
    std::jthread load([&] { sendRaces(board.port(), 0, 400, 8, kept, stop); });
    for (int wait = 0; wait < 3000; ++wait) {  // until some sends were answered
      {
        const std::lock_guard<std::mutex> lock(kept.mutex);
        if (kept.ghosts.size() >= 40) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    board.kill();
    stop = true;
  }
  ASSERT_GE(kept.ghosts.size(), 40U);
  BoardProcess again({"--db", db});
  httplib::Client client = clientOf(again);
  for (const auto& [id, ghost] : kept.ghosts) {
    const auto file = client.Get("/api/ghosts/" + std::to_string(id));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->status, 200) << "the ghost " << id << " answered 201 is lost";
    EXPECT_EQ(file->body, ghost);
  }
}

TEST_P(BoardOnStore, TheSameRaceSentToTwoServersAtOnceIsOneEntry) {
  BoardProcess one({"--db", db, "--sends-per-minute", "0"});
  BoardProcess two({"--db", db, "--sends-per-minute", "0"});
  for (int race = 0; race < 5; ++race) {
    const std::string ghost = anotherRaceOf(goldenGhosts().alice, 500 + race);
    std::atomic<int> kept{0};
    std::atomic<int> refused{0};
    {
      std::vector<std::jthread> senders;
      for (const BoardProcess* board : {&one, &two, &one, &two}) {
        senders.emplace_back([&, port = board->port()] {
          httplib::Client client("127.0.0.1", port);
          client.set_read_timeout(20);
          const auto sent = client.Post("/api/ghosts", ghost, kGhostType);
          if (sent && sent->status == 201) ++kept;
          if (sent && sent->status == 409) ++refused;
        });
      }
    }
    EXPECT_EQ(kept, 1) << "race " << race;
    EXPECT_EQ(refused, 3) << "race " << race;
  }
  httplib::Client client = clientOf(one);
  const auto top = client.Get("/api/courses/1/top?category=any&n=100");
  ASSERT_TRUE(top);
  EXPECT_EQ(nlohmann::json::parse(top->body).at("entries").size(), 5U);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardOnStore, ::testing::Values("sqlite", "postgresql"));

TEST(BoardOnPostgres, AStoppedDatabaseGives503AndTheBoardRecoversByItself) {
  if (const std::optional<std::string> why = PostgresServer::missing()) GTEST_SKIP() << *why;
  PostgresServer& server = sharedPostgresServer();
  const std::string db = server.newDatabase();
  BoardProcess board({"--db", db, "--sends-per-minute", "0"});
  httplib::Client client = clientOf(board);
  ASSERT_EQ(client.Post("/api/ghosts", goldenGhosts().alice, kGhostType)->status, 201);

  // Sends all the while the server stops and starts again: each is kept or told 503.
  std::atomic<bool> stopLoad{false};
  std::atomic<int> unexpected{0};
  std::atomic<int> refusedUnderLoad{0};
  std::jthread load([&] {
    httplib::Client sender("127.0.0.1", board.port());
    sender.set_read_timeout(30);
    for (int race = 0; race < 2000 && !stopLoad; ++race) {
      const auto sent =
          sender.Post("/api/ghosts", anotherRaceOf(goldenGhosts().alice, race), kGhostType);
      if (!sent || (sent->status != 201 && sent->status != 503)) ++unexpected;
      if (sent && sent->status == 503) ++refusedUnderLoad;
    }
  });
  server.stop();
  for (const char* path : {"/api/courses/1/top", "/"}) {
    const auto answer = client.Get(path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503) << path;
  }
  const auto refused = client.Post("/api/ghosts", goldenGhosts().bob, kGhostType);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);

  server.start();
  stopLoad = true;
  load.join();
  EXPECT_EQ(unexpected, 0);
  EXPECT_GT(refusedUnderLoad, 0);
  const auto sent = client.Post("/api/ghosts", goldenGhosts().bob, kGhostType);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 201) << sent->body;
  const auto top = client.Get("/api/courses/1/top");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->status, 200);
  server.dropDatabase(db);
}

TEST(BoardOnSqlite, OnlyTheGamePagesNamedMayCallTheApiFromAnotherOrigin) {
  ScratchDir dir;
  BoardProcess board({"--db", "sqlite:" + (dir.path() / "board.db").string(), "--allow-origin",
                      "https://lapo.example"});
  httplib::Client client = clientOf(board);
  const struct {
    std::string origin;
    std::string allowed;  // the answer's Access-Control-Allow-Origin
  } cases[] = {{"https://lapo.example", "https://lapo.example"}, {"https://evil.example", ""}};
  for (const auto& asked : cases) {
    const auto preflight = client.Options(
        "/api/ghosts", {{"Origin", asked.origin}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), asked.allowed);
    const auto top = client.Get("/api/courses/1/top", {{"Origin", asked.origin}});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->get_header_value("Access-Control-Allow-Origin"), asked.allowed);
  }
  const auto page = client.Get("/", {{"Origin", "https://lapo.example"}});
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->has_header("Access-Control-Allow-Origin"));
}

// Behind a proxy the sender is the address the proxy adds last, whatever the sender wrote before.
TEST(BoardOnSqlite, BehindAProxyTheRateLimitCountsTheAddressTheProxySaw) {
  ScratchDir dir;
  BoardProcess board({"--db", "sqlite:" + (dir.path() / "board.db").string(), "--behind-proxy",
                      "--sends-per-minute", "1"});
  httplib::Client client = clientOf(board);
  const auto sendAs = [&](const std::string& madeUp, const std::string& seen) {
    httplib::Headers headers{{"X-Forwarded-For", madeUp}, {"X-Forwarded-For", seen}};
    return client.Post("/api/ghosts", headers, "not a ghost", kGhostType)->status;
  };
  for (int send = 0; send < 10; ++send) {  // the burst
    EXPECT_EQ(sendAs("203.0.113." + std::to_string(send), "198.51.100.1"), 400);
  }
  EXPECT_EQ(sendAs("203.0.113.99", "198.51.100.1"), 429);
  EXPECT_EQ(sendAs("198.51.100.1", "203.0.113.5, 198.51.100.2"), 400);  // another sender
}

// SQLite's file held by another writer longer than the board waits, then let go.
TEST(BoardOnSqlite, ALockedStoreGives503UntilItIsLetGo) {
  ScratchDir dir;
  const std::filesystem::path file = dir.path() / "board.db";
  BoardProcess board({"--db", "sqlite:" + file.string(), "--sends-per-minute", "0"});
  httplib::Client client = clientOf(board);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto refused = client.Post("/api/ghosts", goldenGhosts().alice, kGhostType);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503) << refused->body;
  EXPECT_EQ(refused->get_header_value("Retry-After"), "5");
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  const auto sent = client.Post("/api/ghosts", goldenGhosts().alice, kGhostType);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 201) << sent->body;
}

// A disk that is full, made by the limit on the size of a file the server may write.
TEST(BoardOnSqlite, AFullDiskGives503AndKeepsWhatWasKept) {
  ScratchDir dir;
  const std::string db = "sqlite:" + (dir.path() / "board.db").string();
  std::string out;
  ASSERT_EQ(runBoard({"recheck", "--db", db}, out), 0);  // makes the tables
  BoardProcess board({"--db", db, "--sends-per-minute", "0"},
                     {"prlimit", "--fsize=" + std::to_string(64 * 1024), "--"});
  httplib::Client client = clientOf(board);
  int kept = 0;
  int full = 0;
  for (int race = 0; race < 200 && full == 0; ++race) {
    const auto sent =
        client.Post("/api/ghosts", anotherRaceOf(goldenGhosts().alice, race), kGhostType);
    ASSERT_TRUE(sent);
    ASSERT_TRUE(sent->status == 201 || sent->status == 503) << sent->status << sent->body;
    (sent->status == 201 ? kept : full) += 1;
  }
  EXPECT_EQ(full, 1);
  EXPECT_GT(kept, 0);
  const auto top = client.Get("/api/courses/1/top?category=any&n=100");
  ASSERT_TRUE(top);
  ASSERT_EQ(top->status, 200);
  // Each send was a new player's: every one answered 201 stands in the table.
  EXPECT_EQ(nlohmann::json::parse(top->body).at("entries").size(), static_cast<std::size_t>(kept));
}

TEST(BoardCommands, RecheckHidesWhatNoLongerChecksAndHideHidesWithItsReason) {
  ScratchDir dir;
  const std::string db = "sqlite:" + (dir.path() / "board.db").string();
  int aliceId = 0;
  {
    BoardProcess board({"--db", db});
    httplib::Client client = clientOf(board);
    const auto alice = client.Post("/api/ghosts", goldenGhosts().alice, kGhostType);
    ASSERT_EQ(alice->status, 201);
    aliceId = nlohmann::json::parse(alice->body).at("id");
    ASSERT_EQ(client.Post("/api/ghosts", goldenGhosts().bob, kGhostType)->status, 201);
  }
  std::string out;
  EXPECT_EQ(runBoard({"recheck", "--db", db}, out), 0);
  EXPECT_NE(out.find("2 ghosts driven again, 0 hidden"), std::string::npos) << out;

  // BOB's keys as a later release might drive them: to another total than the one kept.
  {
    SqliteStore store(dir.path() / "board.db");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "board.db").string().c_str(), &raw), SQLITE_OK);
    const std::string changed = packGhost(fasterClaimOf(goldenGhosts().bob));
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE ghosts SET ghost = ? WHERE course = 2", -1, &update, nullptr);
    sqlite3_bind_blob(update, 1, changed.data(), static_cast<int>(changed.size()), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    sqlite3_close(raw);
  }
  EXPECT_EQ(runBoard({"recheck", "--db", db}, out), 0);
  EXPECT_NE(out.find("2 ghosts driven again, 1 hidden"), std::string::npos) << out;
  EXPECT_NE(out.find("another total"), std::string::npos) << out;

  EXPECT_EQ(runBoard({"hide", std::to_string(aliceId), "--why", "sent twice", "--db", db}, out), 0);
  EXPECT_EQ(runBoard({"hide", "999", "--why", "nothing", "--db", db}, out), 1);
  EXPECT_EQ(runBoard({"recheck", "--db", db}, out), 0);
  EXPECT_NE(out.find("0 ghosts driven again, 0 hidden"), std::string::npos) << out;

  BoardProcess board({"--db", db});
  httplib::Client client = clientOf(board);
  EXPECT_EQ(client.Get("/api/ghosts/" + std::to_string(aliceId))->status, 404);
  EXPECT_TRUE(nlohmann::json::parse(client.Get("/api/courses/1/top")->body).at("entries").empty());
}

TEST(BoardCommands, BadCommandLinesAreRefusedWithAReason) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"dance"},
                                             {"serve", "--listen", "nowhere"},
                                             {"serve", "--listen", "127.0.0.1:70000"},
                                             {"hide", "3"},
                                             {"serve", "--colour"}}) {
    std::string out;
    EXPECT_EQ(runBoard(args, out), 2) << ::testing::PrintToString(args);
  }
  std::string out;
  EXPECT_EQ(runBoard({"serve", "--db", "mysql://x"}, out), 1);
}

}  // namespace

}  // namespace lapo::testing
