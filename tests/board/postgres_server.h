// A PostgreSQL server of the tests' own: made with initdb in a scratch folder, listening on
// 127.0.0.1 at a free port, run by a user of its own when the tests run as root (the server
// refuses root), stopped and removed when it goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/files.h"

namespace lapo::testing {

class PostgresServer {
 public:
  // Why no server can be made here (PostgreSQL's programs are not installed), if so.
  static std::optional<std::string> missing();

  // Makes and starts the server; throws std::runtime_error with its log when it cannot.
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Stops the server (its data kept) and starts it again on the same port.
  void stop();
  void start();
  bool running() const { return running_; }

  int port() const { return port_; }
  // "postgresql://lapo@127.0.0.1:PORT/DATABASE".
  std::string url(const std::string& database) const;
  // A new empty database, by a name of its own, and its URL; dropped by dropDatabase.
  std::string newDatabase();
  void dropDatabase(const std::string& url);

 private:
  void initialise();
  void startOnFreePort();
  void pgCtl(const std::string& action);
  void sql(const std::string& statement);

  std::filesystem::path bin_;
  std::string user_;  // who runs the server; empty: whoever runs the tests
  ScratchDir scratch_;
  std::filesystem::path home_;  // the server user's own folder: its data, log and socket
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
};

// The server that the tests of this run share, started at first use and stopped and removed
// when the run ends.
PostgresServer& sharedPostgresServer();

}  // namespace lapo::testing
