// cpp-httplib's server around the board's answers: time-outs for slow senders, a bound on every
// body, the security headers on every answer, the game's files under /play/.
#include "board/board_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <thread>

#include "board/board_json.h"
#include "roster/ghost_file.h"

namespace lapo {

namespace {

constexpr time_t kReadSeconds = 5;  // the longest silence within a request
constexpr time_t kWriteSeconds = 10;
constexpr time_t kKeepAliveSeconds = 5;
constexpr std::size_t kKeepAliveRequests = 1000;  // on one connection, before it is closed
// The form carries a ghost and a key in multipart's wrapping.
constexpr std::size_t kLongestBody = kMaxGhostFileBytes + 64 * 1024;
constexpr std::string_view kGamePath = "/play";

constexpr char kBoardPolicy[] =
    "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
    "frame-ancestors 'none'; base-uri 'none'";

std::atomic<httplib::Server*> running{nullptr};

std::string peerOf(const httplib::Request& request, bool behindProxy) {
  const bool local = request.remote_addr == "127.0.0.1" || request.remote_addr == "::1";
  const std::size_t lines = request.get_header_value_count("X-Forwarded-For");
  if (behindProxy && local && lines > 0) {
    // The proxy adds the address it saw last, in a line of its own or at the end of the last
    // one; whatever comes before it the sender may have made up.
    std::string forwarded = request.get_header_value("X-Forwarded-For", lines - 1);
    const std::size_t comma = forwarded.rfind(',');
    if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
    forwarded.erase(0, forwarded.find_first_not_of(' '));
    forwarded.erase(forwarded.find_last_not_of(' ') + 1);
    if (!forwarded.empty()) return forwarded;
  }
  return request.remote_addr;
}

BoardRequest boardRequestOf(const httplib::Request& request, bool behindProxy) {
  BoardRequest asked;
  asked.method = request.method;
  asked.path = request.path;
  for (const auto& [name, value] : request.params) asked.query.emplace(name, value);
  asked.authorization = request.get_header_value("Authorization");
  asked.peer = peerOf(request, behindProxy);
  return asked;
}

void reply(const BoardResponse& answer, httplib::Response& response) {
  response.status = answer.status;
  for (const auto& [name, value] : answer.headers) response.set_header(name, value);
  response.set_content(answer.body, answer.contentType);
}

// The body's length as its header declares it (0 when none or unreadable).
std::uint64_t declaredLength(const httplib::Request& request) {
  const std::string text = request.get_header_value("Content-Length");
  std::uint64_t length = 0;
  std::from_chars(text.data(), text.data() + text.size(), length);
  return length;
}

// A send refused before it reaches the board: the connection closes, whatever is still coming.
void refuse(int status, const std::string& why, httplib::Response& response) {
  BoardResponse refused;
  refused.status = status;
  refused.body = errorJson(why);
  refused.headers["Connection"] = "close";
  reply(refused, response);
}

bool isGamePage(const std::string& path) {
  return path.rfind(std::string(kGamePath) + "/", 0) == 0 || path == kGamePath;
}

bool isApi(const std::string& path) {
  return path.rfind("/api/", 0) == 0;
}

// A game page of another origin named by the operator may read the tables and send ghosts.
void allowOrigin(const std::vector<std::string>& origins, const httplib::Request& request,
                 httplib::Response& response) {
  const std::string origin = request.get_header_value("Origin");
  if (origin.empty() || !isApi(request.path) ||
      std::find(origins.begin(), origins.end(), origin) == origins.end()) {
    return;
  }
  response.set_header("Access-Control-Allow-Origin", origin);
  response.set_header("Vary", "Origin");
  response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
  response.set_header("Access-Control-Allow-Methods", "GET, POST");
  response.set_header("Access-Control-Max-Age", "600");
}

void addSecurityHeaders(const httplib::Request& request, httplib::Response& response) {
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("Referrer-Policy", "no-referrer");
  if (isGamePage(request.path)) {
    // The page carries its own policy; only a header can forbid framing it.
    response.set_header("Content-Security-Policy", "frame-ancestors 'none'");
  } else if (!response.has_header("Content-Security-Policy")) {
    response.set_header("Content-Security-Policy", kBoardPolicy);
  }
}

}  // namespace

bool serveBoard(BoardApi& api, const ServeSettings& settings,
                const std::function<void(int port)>& ready, std::string& why) {
  httplib::Server server;
  const int threads = settings.threads > 0
                          ? settings.threads
                          : std::max(8, static_cast<int>(std::thread::hardware_concurrency()));
  server.new_task_queue = [threads] {
    return new httplib::ThreadPool(static_cast<size_t>(threads));
  };
  server.set_read_timeout(kReadSeconds);
  server.set_write_timeout(kWriteSeconds);
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  server.set_keep_alive_max_count(kKeepAliveRequests);
  // An answer goes out at once, not after the 40 ms a small write waits for more.
  server.set_tcp_nodelay(true);
  std::atomic<socket_t> listening{INVALID_SOCKET};  // the first socket made: the listening one
  server.set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    socket_t none = INVALID_SOCKET;
    listening.compare_exchange_strong(none, sock);
  });
  server.set_payload_max_length(kLongestBody);
  server.set_post_routing_handler([origins = settings.allowOrigins](const httplib::Request& request,
                                                                    httplib::Response& response) {
    addSecurityHeaders(request, response);
    allowOrigin(origins, request, response);
  });

  if (!settings.page.empty()) {
    if (!server.set_mount_point(std::string(kGamePath), settings.page.string())) {
      why = "the game's page " + settings.page.string() + " is no folder";
      return false;
    }
    server.Get(std::string(kGamePath), [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(std::string(kGamePath) + "/");
    });
  }

  const bool behindProxy = settings.behindProxy;
  const auto answer = [&api, behindProxy](const httplib::Request& request,
                                          httplib::Response& response) {
    reply(api.answer(boardRequestOf(request, behindProxy)), response);
  };
  server.Get(".*", answer);
  server.Post("/send",
              [&api, behindProxy](const httplib::Request& request, httplib::Response& response) {
                BoardRequest asked = boardRequestOf(request, behindProxy);
                for (const char* field : {"ghost", "key"}) {
                  if (request.has_file(field))
                    asked.form[field] = request.get_file_value(field).content;
                }
                reply(api.answer(asked), response);
              });
  const int bodySeconds = settings.bodySeconds;
  server.Post(".*", [&api, behindProxy, bodySeconds](const httplib::Request& request,
                                                     httplib::Response& response,
                                                     const httplib::ContentReader& read) {
    BoardRequest asked = boardRequestOf(request, behindProxy);
    if (declaredLength(request) > kMaxGhostFileBytes) {
      refuse(413, "that is longer than any ghost file", response);
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(bodySeconds);
    bool tooSlow = false;
    bool tooLong = false;
    const bool whole = read([&](const char* data, size_t length) {
      tooSlow = std::chrono::steady_clock::now() > deadline;
      tooLong = asked.body.size() + length > kMaxGhostFileBytes;
      if (tooSlow || tooLong) return false;
      asked.body.append(data, length);
      return true;
    });
    if (tooSlow) return refuse(408, "the ghost came too slowly", response);
    if (tooLong) return refuse(413, "that is longer than any ghost file", response);
    if (!whole) return refuse(400, "the ghost did not come whole", response);
    reply(api.answer(asked), response);
  });
  // A preflight of another origin's page: allowed above for the origins named, no more.
  server.Options(".*", [](const httplib::Request& request, httplib::Response& response) {
    response.status = isApi(request.path) ? 204 : 405;
  });

  const int port = settings.port == 0
                       ? server.bind_to_any_port(settings.host)
                       : (server.bind_to_port(settings.host, settings.port) ? settings.port : -1);
  if (port < 0) {
    why = "cannot listen on " + settings.host + ":" + std::to_string(settings.port);
    return false;
  }
  // The library listens with a queue of 5; a burst of new connections (a proxy's) needs more.
  if (listening != INVALID_SOCKET) ::listen(listening.load(), SOMAXCONN);
  running = &server;
  if (ready) ready(port);
  const bool served = server.listen_after_bind();
  running = nullptr;
  if (!served) why = "the server stopped listening";
  return served;
}

void stopServingBoard() {
  if (httplib::Server* server = running.load()) server->stop();
}

}  // namespace lapo
