// Every committed golden script run with --ghost: each dump's texts and JSON are the committed
// ones byte for byte once the one member "ghost" is taken out, and its plane is the plane of
// the run without --ghost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::goldenScript;
using testing::readFile;
using testing::runHeadless;
using testing::ScratchDir;

TEST(GhostGolden, WithTheGhostEveryGoldenDumpIsTheSameButForItsGhostMember) {
  const std::regex ghostMember(R"(,"ghost":(null|\{"x":-?\d+,"y":-?\d+,"heading":\d\}))");
  for (const std::string& name : testing::goldenScriptNames()) {
    ScratchDir withDir;
    ScratchDir withoutDir;
    const auto with = runHeadless(goldenScript(name), withDir.path(), {"--ghost"});
    const auto without = runHeadless(goldenScript(name), withoutDir.path());
    EXPECT_EQ(with.status, without.status) << name;
    const fs::path expected = testing::goldenExpectedDir(name);
    int dumps = 0;
    for (const auto& entry : fs::directory_iterator(expected)) {
      const std::string file = entry.path().filename().string();
      if (file.size() < 5 || file.substr(file.size() - 5) != ".json") continue;
      const std::string dump = file.substr(0, file.size() - 5);
      ++dumps;
      const std::string json = readFile(withDir.path() / file);
      EXPECT_NE(json.find("\"ghost\":"), std::string::npos) << name << "/" << dump;
      EXPECT_EQ(std::regex_replace(json, ghostMember, ""), readFile(entry.path()))
          << name << "/" << dump;
      for (const std::string suffix : {".txt", ".colours.txt"}) {
        EXPECT_EQ(readFile(withDir.path() / (dump + suffix)), readFile(expected / (dump + suffix)))
            << name << "/" << dump << suffix;
      }
      EXPECT_EQ(with.plane(dump), without.plane(dump)) << name << "/" << dump;
    }
    EXPECT_GT(dumps, 0) << name;
    EXPECT_EQ(readFile(withDir.path() / "lapo.dat"), readFile(withoutDir.path() / "lapo.dat"))
        << name;
  }
}

}  // namespace
}  // namespace lapo
