// --records-dir: the records file in the directory it names, made when missing, and lapo.dat in
// the current directory without it, as it always was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "programs/records_place.h"
#include "support/headless.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessRun;
using testing::runHeadless;
using testing::ScratchDir;

const std::string kRegisterTaro = "key:0\nkey:2\nline:Taro\nkey:q\n";

TEST(RecordsDir, TheRecordsGoWhereTheOptionSaysAndTheDirectoryIsMade) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after the script; "@" stands for the scratch directory
    const char* recordsAt;          // relative to the scratch directory
  };
  const Case cases[] = {
      {"no option: the current directory", {}, "lapo.dat"},
      {"a directory that is there", {"--records-dir", "@/saves"}, "saves/lapo.dat"},
      {"a missing directory, made", {"--records-dir", "@/data/lapo"}, "data/lapo/lapo.dat"},
      {"relative to the current directory", {"--records-dir", "rel/dir"}, "rel/dir/lapo.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    fs::create_directory(dir.path() / "saves");
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
      args.push_back(arg.starts_with('@') ? dir.path().string() + arg.substr(1) : arg);
    }
    const HeadlessRun run = runHeadless(kRegisterTaro, dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    const fs::path records = dir.path() / c.recordsAt;
    ASSERT_TRUE(fs::exists(records));
    EXPECT_EQ(testing::readFile(records).substr(128, 20), "Taro" + std::string(16, ' '));
    if (!c.args.empty()) {
      EXPECT_FALSE(fs::exists(dir.path() / "lapo.dat"));
    }
  }
}

TEST(RecordsDir, UserRecordsAreInThePlayersDataFolder) {
  struct Case {
    const char* what;
    const char* dataHome;   // XDG_DATA_HOME; "@" stands for the scratch directory
    const char* recordsAt;  // relative to the scratch directory, where HOME is too
  };
  const Case cases[] = {
      {"the data home set", "@/data", "data/lapo/lapo.dat"},
      {"the data home empty", "", "home/.local/share/lapo/lapo.dat"},
      {"the data home not absolute", "data", "home/.local/share/lapo/lapo.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::string dataHome = c.dataHome;
    if (dataHome.starts_with('@')) dataHome = dir.path().string() + dataHome.substr(1);
    const HeadlessRun run =
        runHeadless(kRegisterTaro, dir.path(), {"--user-records"},
                    {"env", "HOME=" + (dir.path() / "home").string(), "XDG_DATA_HOME=" + dataHome});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    const fs::path records = dir.path() / c.recordsAt;
    ASSERT_TRUE(fs::exists(records));
    EXPECT_EQ(testing::readFile(records).substr(128, 20), "Taro" + std::string(16, ' '));
    EXPECT_FALSE(fs::exists(dir.path() / "lapo.dat"));
  }
}

TEST(RecordsDir, ADirectoryThatCannotBeMadeIsToldBeforeTheGameStarts) {
  ScratchDir dir;
  std::ofstream(dir.path() / "taken") << "a file, not a directory";
  for (const std::string records : {"taken", "taken/below"}) {
    SCOPED_TRACE(records);
    const HeadlessRun run = runHeadless(kRegisterTaro, dir.path(), {"--records-dir", records});
    EXPECT_EQ(run.status, 1);
    // Named by its whole path, wherever the game was started from.
    const std::string whole =
        (fs::canonical(dir.path()) / fs::path(records).make_preferred()).string();
    EXPECT_EQ(run.stderrText.rfind("lapo: cannot make the records directory " + whole + ": ", 0),
              0U)
        << run.stderrText;
    EXPECT_FALSE(fs::exists(dir.path() / "lapo.dat"));
    EXPECT_FALSE(fs::exists(dir.path() / "end.txt"));  // the game never started
  }
}

// The installed game on Windows asks this of the folder it was started from before it keeps its
// records there: a wrong "yes" is a game that cannot save, a probe left behind litters the folder.
TEST(RecordsDir, AFolderTakesNewFilesOnlyWhenAFileCanBeMadeThere) {
  ScratchDir dir;
  EXPECT_TRUE(folderTakesNewFiles(dir.path()));
  EXPECT_TRUE(fs::is_empty(dir.path())) << "the probe was left behind";
  EXPECT_FALSE(folderTakesNewFiles(dir.path() / "missing"));
  std::ofstream(dir.path() / "taken") << "a file, not a folder";
  EXPECT_FALSE(folderTakesNewFiles(dir.path() / "taken"));
#ifndef _WIN32
  if (::geteuid() != 0) {  // root writes in any folder whatever its permissions
    const fs::path readOnly = dir.path() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(folderTakesNewFiles(readOnly));
    fs::permissions(readOnly, fs::perms::owner_all);
  }
#endif
}

}  // namespace
}  // namespace lapo
