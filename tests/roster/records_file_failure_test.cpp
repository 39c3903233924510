// A records file that cannot be opened or written ends the program with a clear message on the
// screen and on stderr, naming the file by its whole path, and an exit status that is not 0, and
// leaves what was there alone.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessRun;
using testing::runHeadless;
using testing::ScratchDir;

constexpr int kFatalStatus = 1;
constexpr std::size_t kMessageLastRow = 24;

// The message as the end dump shows it, its lines ending on row 24 inside the screen's frame
// (from column 2 on, broken at blanks), and on stderr.
void expectFatal(const HeadlessRun& run, const fs::path& dumpDir, const std::string& message) {
  EXPECT_EQ(run.status, kFatalStatus);
  EXPECT_NE(run.stderrText.find(message), std::string::npos) << run.stderrText;
  HeadlessRun dumps = run;
  dumps.dir = dumpDir;
  const std::vector<std::string> lines = dumps.textLines("end");
  ASSERT_EQ(lines.size(), 25u);
  std::string shown;
  for (std::size_t row = kMessageLastRow; row > 0 && shown.size() < message.size(); --row) {
    const std::string& line = lines[row - 1];
    ASSERT_TRUE(line.starts_with(" ")) << line;  // the frame's column stays clear
    const auto end = line.find_last_not_of(' ');
    shown = line.substr(1, end) + (shown.empty() ? "" : " " + shown);
  }
  EXPECT_EQ(shown, message);
}

const std::string kRegisterInSlot1 = "key:0\nkey:1\nline:Taro\n";

// The records file in `dir` as the program names it: from the root, wherever it was started.
std::string wholeRecordsPath(const fs::path& dir, const std::string& folder = "") {
  const fs::path whole = fs::canonical(dir);
  return ((folder.empty() ? whole : whole / folder) / "lapo.dat").string();
}

TEST(RecordsFileFailure, AFullDiskTellsSoAndEndsTheProgram) {
  ScratchDir dir;
  fs::create_symlink("/dev/full", dir.path() / "lapo.dat");
  const HeadlessRun run = runHeadless(kRegisterInSlot1 + "dump:never\n", dir.path());
  expectFatal(run, dir.path(),
              wholeRecordsPath(dir.path()) +
                  ": cannot write the records file: the disk is full (No space left on device) "
                  "ディスクに書き込むスペースがありません(ERR=61)");
  EXPECT_FALSE(fs::exists(dir.path() / "never.json")) << "the game went on after the write";
  EXPECT_TRUE(fs::is_symlink(dir.path() / "lapo.dat"));
  EXPECT_EQ(fs::read_symlink(dir.path() / "lapo.dat"), "/dev/full");
}

TEST(RecordsFileFailure, AFileThatCannotBeOpenedEndsTheProgramWithTheCause) {
  struct Case {
    const char* why;
    std::function<void(const fs::path&)> prepare;
    std::string message;  // after the whole path
  };
  const Case cases[] = {
      {"a directory where the file should be",
       [](const fs::path& dir) { fs::create_directory(dir / "lapo.dat"); },
       ": cannot open the records file: Is a directory"},
      {"a link into a folder that does not exist",
       [](const fs::path& dir) { fs::create_symlink(dir / "gone" / "lapo.dat", dir / "lapo.dat"); },
       ": cannot open the records file: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchDir dir;
    c.prepare(dir.path());
    const HeadlessRun run = runHeadless("key:q\n", dir.path());
    expectFatal(run, dir.path(), wholeRecordsPath(dir.path()) + c.message);
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
    EXPECT_FALSE(fs::is_regular_file(dir.path() / "lapo.dat"));
  }
}

TEST(RecordsFileFailure, ALongMessageIsBrokenAtBlanksInsideTheFrame) {
  ScratchDir dir;
  // A folder whose whole path and ": cannot" end on column 78: " open" would end past column 79.
  const std::size_t around =
      wholeRecordsPath(dir.path(), "r").size() + std::string(": cannot").size();
  ASSERT_LT(around, 77U);
  const std::string folder(78 - around, 'r');
  fs::create_directories(dir.path() / folder / "lapo.dat");
  const HeadlessRun run = runHeadless("key:q\n", dir.path(), {"--records-dir", folder});
  const std::string whole = wholeRecordsPath(dir.path(), folder);
  expectFatal(run, dir.path(), whole + ": cannot open the records file: Is a directory");
  const std::vector<std::string> lines = run.textLines("end");
  std::string first = " " + whole + ": cannot";
  ASSERT_EQ(first.size(), 78U);
  first.resize(80, ' ');
  EXPECT_EQ(lines[kMessageLastRow - 2], first);
}

// How to run the program as a user without the right to write the directory: root may write
// anywhere, so as root it runs as "nobody".
std::optional<std::vector<std::string>> unprivilegedPrefix() {
  if (::geteuid() != 0) return std::vector<std::string>{};
  for (const char* tool : {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser"}) {
    if (::access(tool, X_OK) == 0) return std::vector<std::string>{tool, "-u", "nobody", "--"};
  }
  for (const char* tool : {"/usr/bin/setpriv", "/bin/setpriv"}) {
    if (::access(tool, X_OK) == 0) {
      return std::vector<std::string>{tool, "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
  }
  return std::nullopt;
}

TEST(RecordsFileFailure, ADirectoryWithoutWritePermissionEndsTheProgram) {
  const auto asUser = unprivilegedPrefix();
  if (!asUser) GTEST_SKIP() << "neither runuser nor setpriv to run as an unprivileged user";
  ScratchDir dir;
  // The program runs in "locked" and dumps into "dumps". The runner writes its script into the
  // working directory first; the lock goes on after that, just before the program starts.
  const fs::path locked = dir.path() / "locked";
  const fs::path dumps = dir.path() / "dumps";
  fs::create_directory(locked);
  fs::create_directory(dumps);
  fs::permissions(dumps, fs::perms::all);
  std::vector<std::string> prefix = {"sh", "-c", "chmod a-w . && exec \"$@\"", "sh"};
  prefix.insert(prefix.end(), asUser->begin(), asUser->end());
  const HeadlessRun run = runHeadless("key:q\n", locked, {"--dump-dir", dumps.string()}, prefix);
  fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);
  expectFatal(run, dumps,
              wholeRecordsPath(locked) + ": cannot open the records file: Permission denied");
  EXPECT_FALSE(fs::exists(locked / "lapo.dat"));
}

}  // namespace
}  // namespace lapo
