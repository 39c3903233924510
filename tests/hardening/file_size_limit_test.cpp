// The records file under a file-size limit (ulimit -f): the real program runs in a child with
// RLIMIT_FSIZE set, and a write past the limit ends the game with the records file's clear
// message and exit status 1 instead of the signal that would kill it, leaving the file as it was.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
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
};

// Runs the game headless on `scriptPath` in `dir`, its stderr into `errPath`, with the file-size
// limit set to `limitBytes` in the child before the program starts.
ChildEnd runLimited(const std::filesystem::path& dir, const std::filesystem::path& scriptPath,
                    const std::filesystem::path& errPath, rlim_t limitBytes) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{limitBytes, limitBytes};
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int none = ::open("/dev/null", O_RDWR);
    if (err < 0 || none < 0 || chdir(dir.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(120);
    }
    dup2(none, 0);
    dup2(none, 1);
    dup2(err, 2);
    execl(LAPO_BINARY, LAPO_BINARY, "--headless", "--script", scriptPath.c_str(),
          static_cast<char*>(nullptr));
    _exit(121);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  ChildEnd end;
  end.exited = WIFEXITED(raw);
  end.status = end.exited ? WEXITSTATUS(raw) : -1;
  end.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  return end;
}

TEST(FileSizeLimit, AWritePastTheLimitIsToldAndLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    std::string records;  // lapo.dat before the game
    std::string script;
    rlim_t limit;
  };
  const std::string taro = registeredRecordBytes("Taro");
  const Case cases[] = {
      {"a registration wholly past the limit", "", "key:0\nkey:5\nline:Hanako\n", 512},
      {"a registration that half fits", taro + taro, "key:0\nkey:3\nline:Hanako\n", 300},
      {"a best time in a file already past the limit", taro, raceOfCourseOne(1), 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::filesystem::path records = dir.path() / "lapo.dat";
    std::ofstream(records, std::ios::binary) << c.records;
    std::ofstream(dir.path() / "input.script", std::ios::binary) << c.script << "key:q\n";
    const ChildEnd end =
        runLimited(dir.path(), dir.path() / "input.script", dir.path() / "stderr.txt", c.limit);
    EXPECT_EQ(end.signal, 0) << "killed by signal " << end.signal;
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 1);
    // The first line is the game's; the picture dumped at the end may meet the limit after it.
    const std::string errors = readFile(dir.path() / "stderr.txt");
    EXPECT_EQ(errors.substr(0, errors.find('\n')),
              "lapo: lapo.dat: cannot write the records file: File too large");
    EXPECT_EQ(readFile(records), c.records);
  }
}

}  // namespace
}  // namespace lapo::testing
