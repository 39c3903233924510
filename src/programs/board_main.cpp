// lapo-board: the world board's server and its operator's commands.
#include <pthread.h>
#include <csignal>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/board_api.h"
#include "board/board_server.h"
#include "board/recheck.h"
#include "board/store_open.h"

namespace {

constexpr char kUsage[] = R"(Usage: lapo-board COMMAND [OPTIONS]

The LAPO world board: players send the ghosts of their best races, the board drives each one
again with the game's own race and keeps it only when it checks.

Commands:
  serve       serve the board's API and page (and, with --page, the game's page under /play/)
  recheck     drive every kept ghost again with this build; hide those that no longer check
  hide ID     hide the ghost ID from the tables (it is kept), with --why TEXT

Options:
  --db DB                 sqlite:PATH (the default: sqlite:lapo-board.db) or a PostgreSQL URL,
                          postgresql://USER@HOST:PORT/DATABASE (a password in PGPASSWORD or
                          ~/.pgpass, never on the command line)
  --listen ADDR:PORT      where serve listens (the default: 127.0.0.1:8090; port 0: any free one)
  --page DIR              serve the game's page (the browser build's files) under /play/
  --game-page URL         where "Race it" sends a player (the default: /play/)
  --allow-origin ORIGIN   a game page served elsewhere (https://example.org) may use the API;
                          may be given more than once
  --sends-per-minute N    sends one address may make a minute, after a burst of 10 (default 30;
                          0: no limit)
  --behind-proxy          a proxy on this machine passes the sender's address in
                          X-Forwarded-For
  --threads N             threads that serve or recheck (the default: one for each core)
  --body-seconds N        a send whose body takes longer is cut off with 408 (default 10)
  --why TEXT              the reason shown for a hidden ghost
  --help, --version
)";

struct Command {
  std::string name;
  std::string db{lapo::kDefaultBoardDb};
  lapo::ServeSettings serve;
  lapo::BoardSettings board;
  std::optional<std::int64_t> id;
  std::string why;
  int threads = 0;
};

[[noreturn]] void refuse(const std::string& why) {
  std::cerr << "lapo-board: " << why << "\nTry 'lapo-board --help'.\n";
  std::exit(2);
}

std::int64_t numberOf(const std::string& option, const std::string& text, std::int64_t most) {
  std::int64_t value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) {
    refuse(option + " takes a number from 0 to " + std::to_string(most) + ", not \"" + text + "\"");
  }
  return value;
}

void takeListen(Command& command, const std::string& address) {
  const std::size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0) refuse("--listen takes ADDR:PORT");
  command.serve.host = address.substr(0, colon);
  command.serve.port = static_cast<int>(numberOf("--listen", address.substr(colon + 1), 65535));
}

void takeCommandWord(Command& command, const std::string& arg) {
  if (command.name.empty()) {
    command.name = arg;
  } else if (command.name == "hide" && !command.id) {
    command.id = numberOf("hide", arg, std::numeric_limits<std::int64_t>::max());
  } else {
    refuse("what is \"" + arg + "\"?");
  }
}

Command commandOf(const std::vector<std::string>& args) {
  Command command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) refuse(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--help") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--version") {
      std::cout << "lapo-board " << LAPO_VERSION << '\n';
      std::exit(0);
    } else if (arg == "--db") {
      command.db = value();
    } else if (arg == "--listen") {
      takeListen(command, value());
    } else if (arg == "--page") {
      command.serve.page = value();
    } else if (arg == "--game-page") {
      command.board.gamePage = value();
    } else if (arg == "--allow-origin") {
      command.serve.allowOrigins.push_back(value());
    } else if (arg == "--sends-per-minute") {
      command.board.sendsPerMinute = static_cast<int>(numberOf(arg, value(), 1000000));
    } else if (arg == "--behind-proxy") {
      command.serve.behindProxy = true;
    } else if (arg == "--threads") {
      command.threads = static_cast<int>(numberOf(arg, value(), 1024));
    } else if (arg == "--body-seconds") {
      command.serve.bodySeconds = static_cast<int>(numberOf(arg, value(), 3600));
    } else if (arg == "--why") {
      command.why = value();
    } else if (arg.rfind("--", 0) == 0) {
      refuse("no such option: " + arg);
    } else {
      takeCommandWord(command, arg);
    }
  }
  if (command.name.empty()) refuse("no command: serve, recheck or hide");
  if (command.name != "serve" && command.name != "recheck" && command.name != "hide") {
    refuse("no such command: " + command.name);
  }
  if (command.name == "hide" && (!command.id || command.why.empty())) {
    refuse("hide takes the ghost's ID and --why TEXT");
  }
  command.serve.threads = command.threads;
  return command;
}

// SIGINT and SIGTERM end the server from a thread of their own, not from a signal handler.
void stopOnSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    int signal = 0;
    sigwait(&signals, &signal);
    lapo::stopServingBoard();
  }).detach();
}

int serve(const Command& command, lapo::BoardStore& store) {
  lapo::BoardApi api(store, command.board);
  std::string why;
  const bool served = lapo::serveBoard(
      api, command.serve,
      [&command](int port) {
        std::cout << "lapo-board: serving on http://" << command.serve.host << ":" << port << "/"
                  << std::endl;
      },
      why);
  if (!served) {
    std::cerr << "lapo-board: " << why << '\n';
    return 1;
  }
  return 0;
}

int run(const Command& command) {
  std::unique_ptr<lapo::BoardStore> store = lapo::openStore(command.db);
  if (command.name == "serve") return serve(command, *store);
  if (command.name == "recheck") {
    const lapo::RecheckReport report = lapo::recheckBoard(*store, command.threads, std::cout);
    std::cout << "lapo-board: " << report.checked << " ghosts driven again, " << report.hidden
              << " hidden\n";
    return 0;
  }
  if (!store->hide(*command.id, command.why)) {
    std::cerr << "lapo-board: there is no ghost " << *command.id << '\n';
    return 1;
  }
  std::cout << "lapo-board: ghost " << *command.id << " hidden\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Command command = commandOf(std::vector<std::string>(argv + 1, argv + argc));
  stopOnSignals();
  // A file grown past the limit its process may write fails that write, as a full disk does,
  // rather than ending the server.
  signal(SIGXFSZ, SIG_IGN);
  try {
    return run(command);
  } catch (const std::exception& trouble) {
    std::cerr << "lapo-board: " << trouble.what() << '\n';
    return 1;
  }
}
