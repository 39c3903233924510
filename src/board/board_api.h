// The board's answers, apart from any HTTP library: a request in, a status and a body out, so
// every answer can be tried without a socket.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "board/board_store.h"
#include "board/send_limit.h"

namespace lapo {

struct BoardRequest {
  std::string method;  // "GET", "POST"
  std::string path;    // "/api/courses/1/top"
  std::map<std::string, std::string> query;
  std::string authorization;  // the Authorization header, as sent
  std::string body;
  std::map<std::string, std::string> form;  // the fields of the board page's form, when sent
  std::string peer;                         // the address that sent it
};

struct BoardResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::map<std::string, std::string> headers;
};

struct BoardSettings {
  int sendsPerMinute = 30;  // for each address; 0 for no limit
  int sendBurst = 10;
  std::string gamePage = "/play/";  // where "Race it" sends a player, the ghost in its fragment
};

// What came of a send, for the API's JSON and the board page's form alike.
struct SendResult {
  int status = 0;                    // 201 when kept
  std::string why;                   // why not, otherwise
  std::optional<Added> added;        // when kept
  std::optional<AlreadySent> first;  // 409: who sent the race first
  NewGhost ghost;
  Player player;
  std::optional<std::string> key;  // a new player's key, given once
};

// When a ghost came: "2026-12-21T12:34:56Z".
using BoardClock = std::function<std::string()>;
std::string utcNow();

class BoardApi {
 public:
  BoardApi(BoardStore& store, BoardSettings settings, BoardClock clock = utcNow);

  // The answer to `request`: the API under /api/, the board's page at / (and the answer to its
  // form at /send); nothing else is the board's (404).
  BoardResponse answer(const BoardRequest& request);

 private:
  SendResult sendGhost(const BoardRequest& request);
  BoardResponse send(const BoardRequest& request);
  BoardResponse sendForm(const BoardRequest& request);
  BoardResponse top(int course, const BoardRequest& request);
  BoardResponse around(int course, std::int64_t id, const BoardRequest& request);
  BoardResponse ghostFile(std::int64_t id);
  BoardResponse page(const BoardRequest& request);

  BoardStore& store_;
  BoardSettings settings_;
  BoardClock clock_;
  SendLimit limit_;
};

}  // namespace lapo
