// The ghost through the headless program: a best race on course 1 is kept, and the next race
// with --ghost shows the ghost exactly where the best race's car was at the same clock, while
// the plane, the texts and every other figure stay those of the run without --ghost. A damaged
// ghost, a missing one, one that cannot be written and a slot registered anew are told in one
// line and change nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>

#include "app/ghost_runs.h"
#include "roster/ghost_file.h"
#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::dumpedRace;
using testing::FirstRaceSuite;
using testing::HeadlessRun;
using testing::kAliceAgain;
using testing::kDenseFrames;
using testing::placeAtClock;
using testing::pngPixels;
using testing::readFile;
using testing::runHeadless;
using testing::ScratchDir;

constexpr int kGhostDumps = 14;

// ALICE again on course 1, dumped every ten frames.
std::string secondRaceScript() {
  return dumpedRace(kAliceAgain, "g", kGhostDumps, 10);
}

std::string ghostDump(int i) {
  return "g" + std::to_string(i);
}

nlohmann::json withoutGhost(nlohmann::json json) {
  json.erase("ghost");
  return json;
}

class GhostHeadless : public FirstRaceSuite {
 protected:
  static HeadlessRun secondRace(const ScratchDir& dir, bool ghost) {
    takeFirstRecords(dir.path());
    return runHeadless(secondRaceScript(), dir.path(),
                       ghost ? std::vector<std::string>{"--ghost"} : std::vector<std::string>{});
  }
};

TEST_F(GhostHeadless, TheBestRaceIsKeptBesideTheRecordsFile) {
  ASSERT_EQ(first->status, 0) << first->stderrText;
  EXPECT_EQ(first->stderrText, "");
  EXPECT_EQ(first->json("results")["state"]["lapSumTicks"], 5143);
  const std::string ghost = readFile(ghostFile(first->dir));
  ASSERT_GE(ghost.size(), 24U);
  EXPECT_EQ(ghost.substr(0, 11), std::string("LAPOGHST\x02\x03\x01", 11));
  // The driver's name as the records file holds it, then the laps, then the version.
  EXPECT_EQ(ghost.substr(20, 20), "ALICE               ");
  std::string why;
  const auto kept = decodeGhost(ghost, why);
  ASSERT_TRUE(kept.has_value()) << why;
  EXPECT_EQ(kept->lapTicks[0] + kept->lapTicks[1] + kept->lapTicks[2], 5143.0F);
  EXPECT_GT(kept->lapTicks[2], 0.0F);
  EXPECT_EQ(kept->version, gameVersion());
  // One byte a race poll: 65 frames to the first crossing and three laps of 718, the last
  // frame the fourth crossing.
  const std::size_t polls = 20U + 20U + 12U + 1U + gameVersion().size();
  EXPECT_EQ(ghost.size(), polls + 2219U + 4U);
  EXPECT_EQ(ghost[polls], '\0');
  EXPECT_EQ(ghost[polls + 9], 'g');
  EXPECT_FALSE(first->json("b5").contains("ghost"));  // no --ghost, no member
}

TEST_F(GhostHeadless, TheGhostStandsWhereTheBestRaceWasAtTheSameClock) {
  ScratchDir dir;
  const HeadlessRun run = secondRace(dir, true);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText, "");
  int ahead = 0;
  for (int i = 1; i <= kGhostDumps; ++i) {
    const auto dump = run.json(ghostDump(i));
    ASSERT_EQ(dump["screen"], "race");
    const double clock = dump["state"]["clockTicks"];
    EXPECT_EQ(dump["ghost"], placeAtClock(*first, clock)) << ghostDump(i) << " at clock " << clock;
    ahead += dump["ghost"]["x"] != dump["state"]["carX"] ? 1 : 0;
  }
  EXPECT_GT(ahead, 0);                           // the live race is not the best one
  EXPECT_EQ(run.json("end")["ghost"], nullptr);  // no race, no ghost
}

TEST_F(GhostHeadless, WithTheGhostThePlaneTheTextsAndEveryFigureStayTheSame) {
  ScratchDir withDir;
  ScratchDir withoutDir;
  const HeadlessRun with = secondRace(withDir, true);
  const HeadlessRun without = secondRace(withoutDir, false);
  ASSERT_EQ(with.status, without.status);
  EXPECT_EQ(with.stderrText, without.stderrText);
  std::vector<std::string> names = {"end"};
  for (int i = 1; i <= kGhostDumps; ++i) names.push_back(ghostDump(i));
  for (const std::string& name : names) {
    EXPECT_EQ(with.plane(name), without.plane(name)) << name;
    EXPECT_EQ(with.text(name), without.text(name)) << name;
    EXPECT_EQ(with.colours(name), without.colours(name)) << name;
    EXPECT_EQ(withoutGhost(with.json(name)), without.json(name)) << name;
    EXPECT_FALSE(without.json(name).contains("ghost")) << name;
  }
  // The picture shows the ghost over it: every pixel that differs lies in the car's image
  // rectangle of 15 x 15 at the ghost's place.
  for (const std::string name : {"g2", "g5", "g9"}) {
    const auto shownWith = pngPixels(withDir.path() / (name + ".png"));
    const auto shownWithout = pngPixels(withoutDir.path() / (name + ".png"));
    ASSERT_EQ(shownWith.size(), 640U * 400U) << name;
    ASSERT_EQ(shownWithout.size(), shownWith.size()) << name;
    const int left = with.json(name)["ghost"]["x"];
    const int top = with.json(name)["ghost"]["y"];
    int differ = 0;
    for (std::size_t i = 0; i < shownWith.size(); ++i) {
      if (shownWith[i] == shownWithout[i]) continue;
      ++differ;
      const int x = static_cast<int>(i % 640);
      const int y = static_cast<int>(i / 640);
      EXPECT_TRUE(x >= left && x < left + 15 && y >= top && y < top + 15)
          << name << ": (" << x << ", " << y << ") beside the ghost at (" << left << ", " << top
          << ")";
    }
    EXPECT_GT(differ, 20) << name;
  }
  EXPECT_EQ(readFile(withDir.path() / "end.png"), readFile(withoutDir.path() / "end.png"));
  EXPECT_EQ(with.recordsFile(), without.recordsFile());
  EXPECT_EQ(readFile(ghostFile(withDir.path())), readFile(ghostFile(withoutDir.path())));
}

TEST_F(GhostHeadless, AnUnusableGhostIsToldInOneLineAndTheRaceRunsWithoutIt) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& file);
    std::string says;
  };
  const Case cases[] = {
      {"a flipped byte",
       [](const fs::path& file) {
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(500);
         f.put('s');
       },
       "is ignored: damaged"},
      {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 9); },
       "is ignored: cut short"},
      {"missing", [](const fs::path& file) { fs::remove(file); }, "no ghost for this race"},
  };
  ScratchDir plainDir;
  const HeadlessRun plain = secondRace(plainDir, false);
  for (const Case& c : cases) {
    ScratchDir dir;
    takeFirstRecords(dir.path());
    c.spoil(ghostFile(dir.path()));
    const HeadlessRun run = runHeadless(secondRaceScript(), dir.path(), {"--ghost"});
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << c.name << ": " << run.stderrText;
    EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << c.name;
    for (int i = 1; i <= kGhostDumps; ++i) {
      EXPECT_EQ(run.json(ghostDump(i))["ghost"], nullptr) << c.name;
      EXPECT_EQ(readFile(dir.path() / (ghostDump(i) + ".png")),
                readFile(plainDir.path() / (ghostDump(i) + ".png")))
          << c.name;
    }
    EXPECT_EQ(run.recordsFile(), plain.recordsFile()) << c.name;
  }
}

// Two races of ALICE on course 1 in one run, then BOB registered over her slot and his race:
// a driver with no ghost on the course is told so at his first race only.
TEST_F(GhostHeadless, NoGhostYetIsToldOnceInARunNotAtEveryRace) {
  ScratchDir dir;
  takeFirstRecords(dir.path());
  fs::remove(ghostFile(dir.path()));
  const std::string race = "key:3\nkey:1\nkey:s\nkey:g\nidle:10\nkey:q\n";
  const std::string bob = "key:0\nkey:3\nline:BOB\n";
  const HeadlessRun run =
      runHeadless(race + race + bob + race + "key:q\n", dir.path(), {"--ghost"});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const std::string told = "lapo: no ghost for this race (" +
                           (fs::path("lapo.ghosts") / "slot3-course1.ghost").string() + ":";
  EXPECT_EQ(run.stderrText.find(told), 0U) << run.stderrText;
  EXPECT_NE(run.stderrText.find("\n" + told), std::string::npos) << run.stderrText;
  EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 2) << run.stderrText;
}

TEST_F(GhostHeadless, AGhostThatCannotBeKeptLeavesTheRecordAsWithout) {
  ScratchDir dir;
  std::ofstream(dir.path() / "lapo.ghosts") << "not a folder";
  const HeadlessRun run = runHeadless(testing::goldenScript("course1"), dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(std::count(run.stderrText.begin(), run.stderrText.end(), '\n'), 1) << run.stderrText;
  EXPECT_NE(run.stderrText.find("could not be kept"), std::string::npos) << run.stderrText;
  EXPECT_EQ(run.recordsFile(), first->recordsFile());
  EXPECT_EQ(run.text("results"), first->text("results"));
}

TEST_F(GhostHeadless, RegisteringOverTheSlotRemovesItsGhosts) {
  ScratchDir dir;
  takeFirstRecords(dir.path());
  std::ofstream(dir.path() / "lapo.ghosts" / "slot4-course2.ghost") << "another player's";
  const HeadlessRun run = runHeadless("key:0\nkey:3\nline:BOB\nkey:q\n", dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_FALSE(fs::exists(ghostFile(dir.path())));
  EXPECT_TRUE(fs::exists(dir.path() / "lapo.ghosts" / "slot4-course2.ghost"));
}

}  // namespace
}  // namespace lapo
