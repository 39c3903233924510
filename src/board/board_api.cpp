// The board's API: sends checked and kept, tables read, ghost files handed out, every fault told
// with its status and a reason in JSON.
#include "board/board_api.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "board/board_json.h"
#include "board/board_page.h"
#include "board/ghost_intake.h"
#include "board/ghost_pack.h"
#include "board/player_key.h"
#include "race/race_rules.h"
#include "roster/ghost_file.h"
#include "roster/ghost_link.h"

namespace lapo {

namespace {

constexpr int kDefaultTop = 10;
constexpr int kLargestTop = 100;
constexpr int kAroundSpan = 5;
constexpr std::string_view kBearer = "Bearer ";

BoardResponse fault(int status, const std::string& why) {
  BoardResponse response;
  response.status = status;
  response.body = errorJson(why);
  return response;
}

BoardResponse json(int status, std::string body) {
  BoardResponse response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

std::vector<std::string_view> pathParts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    const std::size_t end = path.find('/');
    parts.push_back(path.substr(0, end));
    path.remove_prefix(end == std::string_view::npos ? path.size() : end);
  }
  return parts;
}

// A number of at most 18 digits and nothing else.
std::optional<std::int64_t> numberIn(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<int> timedCourse(std::string_view text) {
  const std::optional<std::int64_t> course = numberIn(text);
  if (!course || *course < 1 || *course > kTimedCourses) return std::nullopt;
  return static_cast<int>(*course);
}

std::string queryValue(const BoardRequest& request, const std::string& name) {
  const auto at = request.query.find(name);
  return at == request.query.end() ? std::string() : at->second;
}

// The table a request asks for: full laps unless it says "any"; nothing for another word.
std::optional<Category> categoryAsked(const BoardRequest& request) {
  const std::string asked = queryValue(request, "category");
  if (asked.empty() || asked == "full") return Category::kFull;
  if (asked == "any") return Category::kAny;
  return std::nullopt;
}

// The player a send speaks for: nobody yet (a first send), a known player, or a fault.
struct Sender {
  std::optional<Player> player;
  std::optional<std::string> refused;  // why the key is refused
};

// "Bearer " in any case, as HTTP names its schemes.
bool hasBearerScheme(std::string_view authorization) {
  if (authorization.size() < kBearer.size()) return false;
  for (std::size_t i = 0; i < kBearer.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(authorization[i])) !=
        std::tolower(static_cast<unsigned char>(kBearer[i]))) {
      return false;
    }
  }
  return true;
}

Sender senderOf(BoardStore& store, const std::string& authorization) {
  if (authorization.empty()) return {};
  if (!hasBearerScheme(authorization) ||
      !looksLikePlayerKey(std::string_view(authorization).substr(kBearer.size()))) {
    return {std::nullopt, "the Authorization header holds no key of this board"};
  }
  std::optional<Player> player =
      store.findPlayer(sha256Hex(std::string_view(authorization).substr(kBearer.size())));
  if (!player) return {std::nullopt, "no player of this board has that key"};
  return {player, std::nullopt};
}

// A new player under a tag no other player has: a few draws, each one among 887 million.
Player addNewPlayer(BoardStore& store, const std::string& keyHash) {
  constexpr int kDraws = 8;
  for (int draw = 1;; ++draw) {
    try {
      return store.addPlayer(keyHash, newPlayerTag());
    } catch (const TagTaken&) {
      if (draw == kDraws)
        throw StoreUnavailable("no free tag in " + std::to_string(kDraws) + " draws");
    }
  }
}

}  // namespace

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

BoardApi::BoardApi(BoardStore& store, BoardSettings settings, BoardClock clock)
    : store_(store),
      settings_(std::move(settings)),
      clock_(std::move(clock)),
      limit_(settings_.sendsPerMinute, settings_.sendBurst) {}

BoardResponse BoardApi::answer(const BoardRequest& request) {
  const std::vector<std::string_view> parts = pathParts(request.path);
  const bool get = request.method == "GET" || request.method == "HEAD";
  try {
    if (parts.empty() || (parts.size() == 1 && parts[0] == "send") ||
        (parts.size() == 1 && parts[0] == "board.css") ||
        (parts.size() == 2 && parts[0] == "race")) {
      if (parts.size() == 1 && parts[0] == "send") {
        if (request.method != "POST") return fault(405, "the form is sent with POST");
        return sendForm(request);
      }
      if (!get) return fault(405, "the board's pages are read with GET");
      return page(request);
    }
    if (parts[0] != "api") return fault(404, "nothing of the board is there");
    if (parts.size() == 2 && parts[1] == "ghosts") {
      if (request.method != "POST") return fault(405, "ghosts are sent with POST");
      return send(request);
    }
    if (!get) return fault(405, "the board's tables and ghosts are read with GET");
    if (parts.size() == 3 && parts[1] == "ghosts") {
      const std::optional<std::int64_t> id = numberIn(parts[2]);
      if (!id) return fault(404, "no such ghost");
      return ghostFile(*id);
    }
    if (parts.size() >= 4 && parts[1] == "courses") {
      const std::optional<int> course = timedCourse(parts[2]);
      if (!course) return fault(404, "no such timed course: the courses are 1, 2 and 3");
      if (parts.size() == 4 && parts[3] == "top") return top(*course, request);
      if (parts.size() == 5 && parts[3] == "around") {
        const std::optional<std::int64_t> id = numberIn(parts[4]);
        if (!id) return fault(404, "no such entry in that table");
        return around(*course, *id, request);
      }
    }
    return fault(404, "no such part of the board's API");
  } catch (const StoreUnavailable& trouble) {
    // The reason goes to the operator's log; a player learns only that it is for a while.
    std::cerr << "lapo-board: " << trouble.what() << '\n';
    BoardResponse response = fault(503, "the board cannot answer now: try again in a while");
    response.headers["Retry-After"] = "5";
    return response;
  }
}

SendResult BoardApi::sendGhost(const BoardRequest& request) {
  SendResult result;
  if (!limit_.take(request.peer, SendLimit::Clock::now())) {
    result.status = 429;
    result.why = "too many sends from this address: wait a minute";
    return result;
  }
  if (request.body.size() > kMaxGhostFileBytes) {
    result.status = 413;
    result.why = "that is longer than any ghost file";
    return result;
  }
  Sender sender = senderOf(store_, request.authorization);
  if (sender.refused) {
    result.status = 401;
    result.why = *sender.refused;
    return result;
  }
  Intake intake = takeGhost(request.body);
  if (!intake.ghost) {
    result.status = 400;
    result.why = intake.why;
    return result;
  }
  if (!sender.player) {
    result.key = newPlayerKey();
    sender.player = addNewPlayer(store_, sha256Hex(*result.key));
  }
  result.ghost = std::move(*intake.ghost);
  result.ghost.playerId = sender.player->id;
  result.ghost.sent = clock_();
  result.player = *sender.player;
  const AddOutcome outcome = store_.addGhost(result.ghost);
  if (const auto* first = std::get_if<AlreadySent>(&outcome)) {
    result.status = 409;
    result.first = *first;
    result.why = alreadySentWhy(*first);
    result.key.reset();
    return result;
  }
  result.status = 201;
  result.added = std::get<Added>(outcome);
  return result;
}

BoardResponse BoardApi::send(const BoardRequest& request) {
  const SendResult result = sendGhost(request);
  BoardResponse response;
  response.status = result.status;
  if (result.status == 201) {
    response.body = sentJson(*result.added, result.ghost, result.player, result.key);
    response.headers["Location"] = "/api/ghosts/" + std::to_string(result.added->id);
  } else if (result.first) {
    response.body = alreadySentJson(*result.first);
  } else {
    response.body = errorJson(result.why);
  }
  if (result.status == 429) response.headers["Retry-After"] = "60";
  return response;
}

BoardResponse BoardApi::sendForm(const BoardRequest& request) {
  BoardRequest asApi = request;
  const auto file = request.form.find("ghost");
  asApi.body = file == request.form.end() ? std::string() : file->second;
  const auto field = request.form.find("key");
  const std::string key = field == request.form.end() ? std::string() : field->second;
  asApi.authorization = key.empty() ? std::string() : std::string(kBearer) + key;
  const SendResult result = sendGhost(asApi);
  BoardResponse response;
  response.status = result.status;
  response.contentType = "text/html; charset=utf-8";
  response.body = sentPage(result);
  return response;
}

BoardResponse BoardApi::top(int course, const BoardRequest& request) {
  const std::optional<Category> category = categoryAsked(request);
  if (!category) return fault(400, "no such table: the tables are \"full\" and \"any\"");
  int n = kDefaultTop;
  if (const std::string asked = queryValue(request, "n"); !asked.empty()) {
    const std::optional<std::int64_t> number = numberIn(asked);
    if (!number || *number < 1 || *number > kLargestTop) {
      return fault(400, "n is a number from 1 to " + std::to_string(kLargestTop));
    }
    n = static_cast<int>(*number);
  }
  return json(200, tableJson(course, *category, store_.top(course, *category, n)));
}

BoardResponse BoardApi::around(int course, std::int64_t id, const BoardRequest& request) {
  const std::optional<Category> category = categoryAsked(request);
  if (!category) return fault(400, "no such table: the tables are \"full\" and \"any\"");
  const std::optional<std::vector<BoardEntry>> entries = store_.around(id, *category, kAroundSpan);
  if (!entries || entries->empty() || entries->front().course != course) {
    return fault(404, "no such entry in that table");
  }
  return json(200, tableJson(course, *category, *entries));
}

BoardResponse BoardApi::ghostFile(std::int64_t id) {
  const std::optional<BoardStore::Kept> kept = store_.ghost(id);
  if (!kept || kept->hidden) return fault(404, "no such ghost");
  const std::optional<std::string> file = unpackGhost(kept->ghost);
  if (!file) throw StoreUnavailable("the ghost " + std::to_string(id) + " is damaged in the store");
  BoardResponse response;
  response.contentType = "application/octet-stream";
  response.body = *file;
  response.headers["Content-Disposition"] =
      "attachment; filename=\"lapo-board-" + std::to_string(id) + ".ghost\"";
  return response;
}

BoardResponse BoardApi::page(const BoardRequest& request) {
  const std::vector<std::string_view> parts = pathParts(request.path);
  BoardResponse response;
  if (!parts.empty() && parts[0] == "board.css") {
    response.contentType = "text/css; charset=utf-8";
    response.body = std::string(boardStyle());
    return response;
  }
  if (!parts.empty() && parts[0] == "race") {
    // "Race it": the game's page with the ghost in its fragment, which no server sees.
    const std::optional<std::int64_t> id = numberIn(parts[1]);
    const std::optional<BoardStore::Kept> kept = id ? store_.ghost(*id) : std::nullopt;
    const std::optional<std::string> file =
        kept && !kept->hidden ? unpackGhost(kept->ghost) : std::nullopt;
    if (!file) return fault(404, "no such ghost");
    response.status = 303;
    response.contentType = "text/plain; charset=utf-8";
    response.headers["Location"] = settings_.gamePage + ghostLinkFragment(*file);
    return response;
  }
  const Category category = categoryAsked(request).value_or(Category::kFull);
  std::array<std::vector<BoardEntry>, kTimedCourses> tables;
  for (int course = 1; course <= kTimedCourses; ++course) {
    tables[static_cast<std::size_t>(course - 1)] = store_.top(course, category, kDefaultTop);
  }
  response.contentType = "text/html; charset=utf-8";
  response.body = boardPage(category, tables);
  return response;
}

}  // namespace lapo
