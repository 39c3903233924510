// The records file under a file-size limit (ulimit -f): the real program runs in a child with
// RLIMIT_FSIZE set, and a write past the limit ends the game with the records file's clear
// message and exit status 1 instead of the signal that would kill it, leaving the file as it was
// (and none where there was none).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hardening/game_run.h"
#include "hardening/game_scripts.h"

namespace lapo::testing {
namespace {

struct ChildEnd {
  bool exited = false;
  int status = -1;
  int signal = 0;
  std::string errors;  // what it wrote on stderr
};

// Runs the game headless on `scriptPath` in `dir` with the file-size limit set to `limitBytes`
// in the child before the program starts. Its stderr is a pipe, which the limit does not cut.
ChildEnd runLimited(const std::filesystem::path& dir, const std::filesystem::path& scriptPath,
                    rlim_t limitBytes) {
  int pipeEnds[2] = {-1, -1};
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{limitBytes, limitBytes};
    const int none = ::open("/dev/null", O_RDWR);
    if (none < 0 || chdir(dir.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(120);
    }
    dup2(none, 0);
    dup2(none, 1);
    dup2(pipeEnds[1], 2);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    execl(LAPO_BINARY, LAPO_BINARY, "--headless", "--script", scriptPath.c_str(),
          static_cast<char*>(nullptr));
    _exit(121);
  }
  ::close(pipeEnds[1]);
  ChildEnd end;
  char buffer[4096];
  // Read until the child's end closes the pipe; the game writes a few lines and ends.
  for (ssize_t got = 0; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    end.errors.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  end.exited = WIFEXITED(raw);
  end.status = end.exited ? WEXITSTATUS(raw) : -1;
  end.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  return end;
}

TEST(FileSizeLimit, AWritePastTheLimitIsToldAndLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    std::optional<std::string> records;  // lapo.dat before the game, if any
    std::string script;
    rlim_t limit;
  };
  const std::string taro = registeredRecordBytes("Taro");
  const Case cases[] = {
      {"a registration wholly past the limit", "", "key:0\nkey:5\nline:Hanako\n", 512},
      {"a first registration that half fits, no file before", std::nullopt,
       "key:0\nkey:1\nline:Hanako\n", 64},
      {"a registration that half fits", taro + taro, "key:0\nkey:3\nline:Hanako\n", 300},
      {"a best time in a file already past the limit", taro, raceOfCourseOne(1), 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::filesystem::path records = dir.path() / "lapo.dat";
    if (c.records) std::ofstream(records, std::ios::binary) << *c.records;
    std::ofstream(dir.path() / "input.script", std::ios::binary) << c.script << "key:q\n";
    const ChildEnd end = runLimited(dir.path(), dir.path() / "input.script", c.limit);
    EXPECT_EQ(end.signal, 0) << "killed by signal " << end.signal;
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 1);
    // The first line is the game's; the picture dumped at the end may meet the limit after it.
    const std::string& errors = end.errors;
    const std::string whole = (std::filesystem::canonical(dir.path()) / "lapo.dat").string();
    EXPECT_EQ(errors.substr(0, errors.find('\n')),
              "lapo: " + whole + ": cannot write the records file: File too large");
    if (c.records) {
      EXPECT_EQ(readFile(records), *c.records);
    } else {
      EXPECT_FALSE(std::filesystem::exists(records)) << "a file where there was none";
    }
  }
}

}  // namespace
}  // namespace lapo::testing
