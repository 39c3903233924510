// The board on HTTP: the API and its page, and the game's page beside them, on one address.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/board_api.h"

namespace lapo {

struct ServeSettings {
  std::string host = "127.0.0.1";
  int port = 8090;             // 0: any free port
  std::filesystem::path page;  // the game's page (the browser build's files), or none
  int threads = 0;             // 0: one for each core, and at least 8
  int bodySeconds = 10;        // a send must arrive within this
  bool behindProxy = false;    // X-Forwarded-For from a proxy on this machine is the sender
  // The origins of game pages served elsewhere that may call the API ("https://example.org").
  std::vector<std::string> allowOrigins;
};

// Serves until stopped (SIGINT, SIGTERM); `ready` is called with the port once it listens.
// False with `why` when the address cannot be had.
bool serveBoard(BoardApi& api, const ServeSettings& settings,
                const std::function<void(int port)>& ready, std::string& why);
// Ends the serveBoard running in this process.
void stopServingBoard();

}  // namespace lapo
