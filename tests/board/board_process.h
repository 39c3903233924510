// A real lapo-board serving in the background for a test: started on a free port of
// 127.0.0.1, its port read from the line it prints, ended with SIGTERM (or killed at once).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lapo::testing {

class BoardProcess {
 public:
  // Runs `PREFIX... lapo-board serve --listen 127.0.0.1:0 ARGS...` and waits (at most 30 s)
  // until it says where it serves; throws std::runtime_error when it ends or says nothing.
  explicit BoardProcess(const std::vector<std::string>& args,
                        const std::vector<std::string>& prefix = {});
  ~BoardProcess();
  BoardProcess(const BoardProcess&) = delete;
  BoardProcess& operator=(const BoardProcess&) = delete;

  int port() const { return port_; }
  // SIGKILL: nothing of the server gets to finish.
  void kill();
  // SIGTERM, then the exit status (at most 30 s).
  int stop();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int port_ = 0;
};

// Runs `lapo-board ARGS...` to its end; its status, and what it wrote to `out`.
int runBoard(const std::vector<std::string>& args, std::string& out);

}  // namespace lapo::testing
