// The board's answers, asked without a socket: sends kept and refused, players and their keys,
// the tables, ghost files, names that try to be markup, and a store that cannot answer.
#include "board/board_api.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/board_ghosts.h"
#include "board/sqlite_store.h"
#include "roster/ghost_file.h"
#include "support/files.h"

namespace lapo::testing {

namespace {

BoardRequest post(std::string body, std::string authorization = "") {
  BoardRequest request;
  request.method = "POST";
  request.path = "/api/ghosts";
  request.body = std::move(body);
  request.authorization = std::move(authorization);
  request.peer = "192.0.2.1";
  return request;
}

BoardRequest get(std::string path, std::map<std::string, std::string> query = {}) {
  BoardRequest request;
  request.method = "GET";
  request.path = std::move(path);
  request.query = std::move(query);
  request.peer = "192.0.2.1";
  return request;
}

nlohmann::json bodyOf(const BoardResponse& response) {
  return nlohmann::json::parse(response.body);
}

std::string bearer(const BoardResponse& firstSend) {
  return "Bearer " + bodyOf(firstSend).at("key").get<std::string>();
}

class BoardApiTest : public ::testing::Test {
 protected:
  BoardApiTest()
      : store(dir.path() / "board.db"),
        api(store, settings(), [] { return std::string("2026-12-21T12:00:00Z"); }) {}

  static BoardSettings settings() {
    BoardSettings board;
    board.sendsPerMinute = 0;
    return board;
  }

  ScratchDir dir;
  SqliteStore store;
  BoardApi api;
};

TEST_F(BoardApiTest, AFirstSendIsCheckedKeptAndGivesTheKeyOnce) {
  const BoardResponse sent = api.answer(post(goldenGhosts().alice));
  ASSERT_EQ(sent.status, 201) << sent.body;
  const nlohmann::json kept = bodyOf(sent);
  EXPECT_EQ(kept.at("course"), 1);
  EXPECT_EQ(kept.at("category"), "full");
  EXPECT_DOUBLE_EQ(kept.at("total").get<double>(), 51.43);
  EXPECT_EQ(kept.at("laps"), nlohmann::json::parse("[17.92,16.36,17.15]"));
  EXPECT_EQ(kept.at("rank"), 1);
  EXPECT_EQ(kept.at("name"), "ALICE");
  EXPECT_EQ(kept.at("key").get<std::string>().size(), 64U);
  EXPECT_EQ(kept.at("player").get<std::string>().size(), 6U);

  // The same player again: known by the key, and given no other.
  const BoardResponse again = api.answer(post(goldenGhosts().bob, bearer(sent)));
  ASSERT_EQ(again.status, 201) << again.body;
  EXPECT_FALSE(bodyOf(again).contains("key"));
  EXPECT_EQ(bodyOf(again).at("player"), kept.at("player"));

  const nlohmann::json top = bodyOf(api.answer(get("/api/courses/1/top")));
  EXPECT_EQ(top.at("course"), 1);
  EXPECT_EQ(top.at("category"), "full");
  ASSERT_EQ(top.at("entries").size(), 1U);
  const nlohmann::json& entry = top.at("entries").at(0);
  EXPECT_EQ(entry.at("rank"), 1);
  EXPECT_EQ(entry.at("name"), "ALICE");
  EXPECT_EQ(entry.at("player"), kept.at("player"));
  EXPECT_EQ(entry.at("id"), kept.at("id"));
  EXPECT_EQ(entry.at("date"), "2026-12-21T12:00:00Z");
  EXPECT_EQ(entry.at("version"), std::string(gameVersion()));
  EXPECT_EQ(entry.at("category"), "full");
}

TEST_F(BoardApiTest, TheSameRaceIsOnTheBoardOnceWhoeverSendsItAndWhateverItsName) {
  const BoardResponse first = api.answer(post(goldenGhosts().alice));
  ASSERT_EQ(first.status, 201);
  const std::string tag = bodyOf(first).at("player");
  for (const std::string& copy :
       {goldenGhosts().alice, renamedGhost(goldenGhosts().alice, "MALLORY")}) {
    const BoardResponse again = api.answer(post(copy));
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(bodyOf(again).at("error"),
              "already on the board, sent first by ALICE #" + tag + " on 2026-12-21T12:00:00Z");
    EXPECT_EQ(bodyOf(again).at("id"), bodyOf(first).at("id"));
  }
  // Another press of a key the race already had makes another race.
  EXPECT_EQ(api.answer(post(anotherRaceOf(goldenGhosts().alice, 3))).status, 201);
}

TEST_F(BoardApiTest, RefusedSendsSayWhyAndKeepNothing) {
  std::string damaged = goldenGhosts().alice;
  damaged[damaged.size() / 2] ^= 0x5A;
  const struct {
    std::string what;
    std::string body;
    int status;
    std::string why;  // a part of the reason
  } cases[] = {
      {"a claim its keys do not drive", fasterClaimOf(goldenGhosts().alice), 400, "another total"},
      {"bytes that are no ghost", "hello, board", 400, ""},
      {"a damaged ghost", damaged, 400, ""},
      {"nothing at all", "", 400, ""},
      {"a ghost of the first format",
       readFile(std::string(LAPO_TEST_DATA) + "/ghosts/format1_course1.ghost"), 400,
       "first format"},
      {"more than the largest ghost file", std::string(kMaxGhostFileBytes + 1, 'x'), 413, ""},
  };
  for (const auto& refused : cases) {
    const BoardResponse answer = api.answer(post(refused.body));
    EXPECT_EQ(answer.status, refused.status) << refused.what << ": " << answer.body;
    const std::string why = bodyOf(answer).at("error");
    EXPECT_FALSE(why.empty()) << refused.what;
    EXPECT_NE(why.find(refused.why), std::string::npos) << refused.what << ": " << why;
  }
  EXPECT_TRUE(
      bodyOf(api.answer(get("/api/courses/1/top", {{"category", "any"}}))).at("entries").empty());
}

TEST_F(BoardApiTest, AKeyTheBoardNeverMadeIsRefused) {
  ASSERT_EQ(api.answer(post(goldenGhosts().bob)).status, 201);
  for (const std::string& authorization :
       {"Bearer " + std::string(64, 'a'), std::string("Bearer short"), std::string("Basic YWxp")}) {
    const BoardResponse answer = api.answer(post(goldenGhosts().alice, authorization));
    EXPECT_EQ(answer.status, 401) << authorization;
  }
  EXPECT_TRUE(bodyOf(api.answer(get("/api/courses/1/top"))).at("entries").empty());
}

TEST_F(BoardApiTest, TablesAndGhostsThatDoNotExistAreTold) {
  ASSERT_EQ(api.answer(post(goldenGhosts().alice)).status, 201);
  const struct {
    std::string path;
    std::map<std::string, std::string> query;
    int status;
  } cases[] = {
      {"/api/courses/4/top", {}, 404},  // the practice course keeps no times
      {"/api/courses/0/top", {}, 404},
      {"/api/courses/x/top", {}, 404},
      {"/api/courses/1/top", {{"category", "fastest"}}, 400},
      {"/api/courses/1/top", {{"n", "0"}}, 400},
      {"/api/courses/1/top", {{"n", "101"}}, 400},
      {"/api/courses/1/top", {{"n", "ten"}}, 400},
      {"/api/courses/1/top", {{"n", "100"}}, 200},
      {"/api/courses/2/around/1", {}, 404},  // the entry is on course 1
      {"/api/courses/1/around/99", {}, 404},
      {"/api/ghosts/99", {}, 404},
      {"/api/ghosts/-1", {}, 404},
      {"/api/players", {}, 404},
      {"/etc/passwd", {}, 404},
  };
  for (const auto& asked : cases) {
    const BoardResponse answer = api.answer(get(asked.path, asked.query));
    EXPECT_EQ(answer.status, asked.status) << asked.path;
    if (answer.status != 200) {
      EXPECT_TRUE(bodyOf(answer).contains("error")) << asked.path;
    }
  }
  BoardRequest wrongMethod = get("/api/courses/1/top");
  wrongMethod.method = "DELETE";
  EXPECT_EQ(api.answer(wrongMethod).status, 405);
}

TEST_F(BoardApiTest, AGhostFileComesBackAsSentAndRacesFromTheGamePage) {
  const BoardResponse sent = api.answer(post(goldenGhosts().carol));
  ASSERT_EQ(sent.status, 201);
  const std::string id = std::to_string(bodyOf(sent).at("id").get<int>());
  const BoardResponse file = api.answer(get("/api/ghosts/" + id));
  ASSERT_EQ(file.status, 200);
  EXPECT_EQ(file.contentType, "application/octet-stream");
  EXPECT_EQ(file.body, goldenGhosts().carol);

  const BoardResponse race = api.answer(get("/race/" + id));
  EXPECT_EQ(race.status, 303);
  EXPECT_EQ(race.headers.at("Location").rfind("/play/#ghost=", 0), 0U);

  const nlohmann::json around = bodyOf(api.answer(get("/api/courses/3/around/" + id)));
  ASSERT_EQ(around.at("entries").size(), 1U);
  EXPECT_EQ(around.at("entries").at(0).at("id").get<int>(), std::stoi(id));

  ASSERT_TRUE(store.hide(std::stoi(id), "a test"));
  EXPECT_EQ(api.answer(get("/api/ghosts/" + id)).status, 404);
  EXPECT_EQ(api.answer(get("/race/" + id)).status, 404);
}

// Names as the records file keeps them: any bytes, Shift-JIS or not.
TEST_F(BoardApiTest, NamesAreTextInJsonAndInThePageNeverMarkup) {
  const struct {
    std::string bytes;
    std::string shownInPage;  // a piece the page must hold
  } names[] = {
      {"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
      {"\"'&amp;", "&quot;&#39;&amp;amp;"},
      {"\x1b[2Jfake", "\\x1b[2Jfake"},
      {"\x82\xa0\xff\xfe<i>", "&lt;i&gt;"},  // invalid Shift-JIS, then markup
  };
  int variant = 0;
  for (const auto& name : names) {
    const BoardResponse sent =
        api.answer(post(renamedGhost(anotherRaceOf(goldenGhosts().alice, variant++), name.bytes)));
    ASSERT_EQ(sent.status, 201) << sent.body;
    EXPECT_NO_THROW(bodyOf(sent)) << sent.body;
  }
  const nlohmann::json top = bodyOf(api.answer(get("/api/courses/1/top")));
  ASSERT_EQ(top.at("entries").size(), 4U);
  EXPECT_EQ(top.at("entries").at(0).at("name"), "<b>x</b>");

  const BoardResponse page = api.answer(get("/"));
  ASSERT_EQ(page.status, 200);
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  for (const auto& name : names) {
    EXPECT_NE(page.body.find(name.shownInPage), std::string::npos) << name.shownInPage;
  }
  for (const std::string raw : {"<b>x", "<i>", "\x1b"}) {
    EXPECT_EQ(page.body.find(raw), std::string::npos) << raw;
  }
}

TEST_F(BoardApiTest, OneAddressSendingTooOftenIsToldToWait) {
  BoardSettings board;
  board.sendsPerMinute = 1;
  board.sendBurst = 2;
  BoardApi limited(store, board);
  EXPECT_EQ(limited.answer(post(goldenGhosts().alice)).status, 201);
  EXPECT_EQ(limited.answer(post("not a ghost")).status, 400);  // a refused send counts too
  const BoardResponse third = limited.answer(post(goldenGhosts().bob));
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(third.headers.at("Retry-After"), "60");
  BoardRequest elsewhere = post(goldenGhosts().bob);
  elsewhere.peer = "198.51.100.7";
  EXPECT_EQ(limited.answer(elsewhere).status, 201);
}

TEST_F(BoardApiTest, TheFormOfTheBoardPageSendsAndShowsTheKeyOnce) {
  BoardRequest form;
  form.method = "POST";
  form.path = "/send";
  form.peer = "192.0.2.1";
  form.form["ghost"] = goldenGhosts().alice;
  const BoardResponse shown = api.answer(form);
  EXPECT_EQ(shown.status, 201);
  EXPECT_EQ(shown.contentType, "text/html; charset=utf-8");
  EXPECT_NE(shown.body.find("place 1"), std::string::npos);
  EXPECT_NE(shown.body.find("shown only now"), std::string::npos);

  form.form["ghost"] = "no ghost";
  const BoardResponse refused = api.answer(form);
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.body.find("Not kept"), std::string::npos);
}

// A store that cannot be reached: the server is stopped, the disk full, the file locked.
class UnreachableStore : public BoardStore {
 public:
  [[noreturn]] static void unreachable() { throw StoreUnavailable("the disk is full"); }
  std::optional<Player> findPlayer(const std::string&) override { unreachable(); }
  Player addPlayer(const std::string&, const std::string&) override { unreachable(); }
  AddOutcome addGhost(const NewGhost&) override { unreachable(); }
  std::vector<BoardEntry> top(int, Category, int) override { unreachable(); }
  std::optional<std::vector<BoardEntry>> around(std::int64_t, Category, int) override {
    unreachable();
  }
  std::optional<Kept> ghost(std::int64_t) override { unreachable(); }
  std::vector<StoredGhost> ghostsAfter(std::int64_t, int) override { unreachable(); }
  bool hide(std::int64_t, const std::string&) override { unreachable(); }
};

TEST(BoardApiStoreTest, AStoreThatCannotAnswerGives503AndKeepsItsReasonToTheLog) {
  UnreachableStore unreachable;
  BoardSettings board;
  BoardApi api(unreachable, board);
  for (const BoardRequest& request :
       {post(goldenGhosts().alice), get("/api/courses/1/top"), get("/"), get("/api/ghosts/1")}) {
    const BoardResponse answer = api.answer(request);
    EXPECT_EQ(answer.status, 503) << request.path;
    EXPECT_EQ(answer.body.find("disk"), std::string::npos) << request.path;
    EXPECT_EQ(answer.headers.at("Retry-After"), "5");
  }
}

}  // namespace

}  // namespace lapo::testing
