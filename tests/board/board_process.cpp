// Starting and ending lapo-board as a process of the test's own.
#include "board/board_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace lapo::testing {

namespace {

constexpr int kWaitMilliseconds = 30000;

pid_t spawnBoard(const std::vector<std::string>& args, int& output,
                 const std::vector<std::string>& prefix = {}) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for lapo-board");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> line = prefix;
  line.push_back(LAPO_BOARD_BINARY);
  line.insert(line.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : line) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("lapo-board cannot be started");
  }
  output = pipeEnds[0];
  return pid;
}

// Everything `fd` gives until its end, or until the wait runs out (then with `ended` false).
std::string readUntil(int fd, const std::string& mark, bool& found) {
  std::string text;
  found = false;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.find(mark) != std::string::npos && text.back() == '\n') {
      found = true;
      return text;
    }
  }
  return text;
}

int waitFor(pid_t pid) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

BoardProcess::BoardProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& prefix) {
  std::vector<std::string> line{"serve", "--listen", "127.0.0.1:0"};
  line.insert(line.end(), args.begin(), args.end());
  pid_ = spawnBoard(line, output_, prefix);
  bool found = false;
  const std::string said = readUntil(output_, "serving on http://127.0.0.1:", found);
  if (!found) {
    kill();
    throw std::runtime_error("lapo-board did not start: " + said);
  }
  const std::size_t at = said.find("127.0.0.1:") + 10;
  port_ = std::stoi(said.substr(at));
}

BoardProcess::~BoardProcess() {
  if (pid_ > 0) stop();
  if (output_ >= 0) close(output_);
}

void BoardProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int BoardProcess::stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  const int status = waitFor(pid_);
  pid_ = -1;
  return status;
}

int runBoard(const std::vector<std::string>& args, std::string& out) {
  int output = -1;
  const pid_t pid = spawnBoard(args, output);
  bool found = false;
  out = readUntil(output, "\x01", found);  // no mark: to the end
  close(output);
  return waitFor(pid);
}

}  // namespace lapo::testing
