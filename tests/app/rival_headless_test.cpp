// Rivals through the headless program: the golden course 1 race's ghost (ALICE, slot 3) raced
// as a rival by another player in another slot on other records stands where ALICE's car was
// at each race clock, and every dump file but the member "rivals" and the picture is what it is
// without rivals. A refused rival and one of another course are each told in one line, and the
// race runs without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/ghost_runs.h"
#include "roster/ghost_file.h"
#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::dumpedRace;
using testing::FirstRaceSuite;
using testing::HeadlessRun;
using testing::placeAtClock;
using testing::pngPixels;
using testing::readFile;
using testing::runHeadless;
using testing::ScratchDir;

constexpr int kRivalDumps = 14;

// BOB registered in slot 5 on records of his own drives course `course` in Top along the top
// lane, dumped every ten frames; "q" gives the race up and "q" quits.
std::string bobsRace(int course = 1) {
  return dumpedRace("key:0\nkey:5\nline:BOB\nkey:5\nkey:" + std::to_string(course) + "\nkey:s\n",
                    "r", kRivalDumps, 10);
}

std::string rivalDump(int i) {
  return "r" + std::to_string(i);
}

nlohmann::json withoutRivals(nlohmann::json json) {
  json.erase("rivals");
  return json;
}

class RivalHeadless : public FirstRaceSuite {};

TEST_F(RivalHeadless, TheRivalStandsWhereTheFirstRaceWasAtEachClock) {
  ASSERT_EQ(first->status, 0) << first->stderrText;
  ScratchDir dir;
  const HeadlessRun run = runHeadless(bobsRace(), dir.path(), {"--rival", alicesGhost().string()});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.stderrText, "");
  int apart = 0;
  for (int i = 1; i <= kRivalDumps; ++i) {
    const auto dump = run.json(rivalDump(i));
    ASSERT_EQ(dump["screen"], "race");
    const double clock = dump["state"]["clockTicks"];
    ASSERT_EQ(dump["rivals"].size(), 1U);
    EXPECT_EQ(dump["rivals"][0], placeAtClock(*first, clock)) << rivalDump(i) << " at " << clock;
    apart += dump["rivals"][0]["x"] != dump["state"]["carX"] ? 1 : 0;
  }
  EXPECT_GT(apart, 0);  // BOB does not drive ALICE's race
  EXPECT_EQ(run.json("end")["rivals"], nlohmann::json::array({nullptr}));
  EXPECT_FALSE(run.json("end").contains("ghost"));
}

TEST_F(RivalHeadless, EveryOtherDumpFileIsTheSameWithAndWithoutRivals) {
  ScratchDir withDir;
  ScratchDir withoutDir;
  const std::string rival = alicesGhost().string();
  const HeadlessRun with =
      runHeadless(bobsRace(), withDir.path(), {"--rival", rival, "--rival", rival, "--ghost"});
  const HeadlessRun without = runHeadless(bobsRace(), withoutDir.path(), {"--ghost"});
  ASSERT_EQ(with.status, 0) << with.stderrText;
  EXPECT_EQ(with.stderrText, without.stderrText);
  std::vector<std::string> names = {"end"};
  for (int i = 1; i <= kRivalDumps; ++i) names.push_back(rivalDump(i));
  for (const std::string& name : names) {
    EXPECT_EQ(with.plane(name), without.plane(name)) << name;
    EXPECT_EQ(with.text(name), without.text(name)) << name;
    EXPECT_EQ(with.colours(name), without.colours(name)) << name;
    EXPECT_EQ(withoutRivals(with.json(name)), without.json(name)) << name;
    EXPECT_FALSE(without.json(name).contains("rivals")) << name;
  }
  EXPECT_EQ(with.recordsFile(), without.recordsFile());
  EXPECT_EQ(fs::exists(withDir.path() / "lapo.ghosts"),
            fs::exists(withoutDir.path() / "lapo.ghosts"));
  // The picture shows the rival over it: what differs lies in its car's 15 x 15 and its name
  // beside it.
  const auto shownWith = pngPixels(withDir.path() / "r5.png");
  const auto shownWithout = pngPixels(withoutDir.path() / "r5.png");
  ASSERT_EQ(shownWith.size(), 640U * 400U);
  ASSERT_EQ(shownWithout.size(), shownWith.size());
  const int left = with.json("r5")["rivals"][0]["x"];
  const int top = with.json("r5")["rivals"][0]["y"];
  int differ = 0;
  for (std::size_t i = 0; i < shownWith.size(); ++i) {
    if (shownWith[i] == shownWithout[i]) continue;
    ++differ;
    const int x = static_cast<int>(i % 640);
    const int y = static_cast<int>(i / 640);
    EXPECT_TRUE(x >= left && x < left + 17 + 5 * 4 && y >= top && y < top + 15)
        << "(" << x << ", " << y << ") beside the rival at (" << left << ", " << top << ")";
  }
  EXPECT_GT(differ, 30);
}

// A rival of another course is told so once in a run for each course, not at every race.
TEST_F(RivalHeadless, ARivalOfAnotherCourseIsToldOnceForEachCourse) {
  ScratchDir dir;
  const std::string rival = alicesGhost().string();
  std::string races = "key:0\nkey:5\nline:BOB\n";
  for (const char course : {'2', '2', '3', '2'}) {
    races += std::string("key:5\nkey:") + course + "\nkey:s\nidle:5\nkey:q\n";
  }
  const HeadlessRun run = runHeadless(races + "key:q\n", dir.path(), {"--rival", rival});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const std::string told =
      "lapo: the rival " + rival + " drove course 1: it does not race on course ";
  EXPECT_EQ(run.stderrText, told + "2\n" + told + "3\n");
}

TEST_F(RivalHeadless, ARefusedRivalOrOneOfAnotherCourseIsToldAndTheRaceRunsWithout) {
  ScratchDir dir;
  std::string why;
  GhostRecord changed = *decodeGhost(readFile(alicesGhost()), why);
  changed.polls[changed.polls.find('g')] = 'f';
  std::ofstream(dir.path() / "changed.ghost", std::ios::binary) << encodeGhost(changed);
  const std::string good = alicesGhost().string();
  struct Case {
    std::vector<std::string> args;
    int course;
    std::string says;
    nlohmann::json rivals;
  };
  const Case cases[] = {
      {{"--rival", "changed.ghost", "--rival", good},
       1,
       "lapo: the rival changed.ghost is refused: its keys give another total than it claims\n",
       nullptr},
      {{"--rival", "missing.ghost", "--rival", good},
       1,
       "lapo: the rival missing.ghost is refused: No such file or directory\n",
       nullptr},
      {{"--rival", good, "--rival", good},
       2,
       "lapo: the rival " + good + " drove course 1: it does not race on course 2\n",
       nlohmann::json::array({nullptr, nullptr})},
  };
  for (const Case& c : cases) {
    const HeadlessRun run = runHeadless(bobsRace(c.course), dir.path(), c.args);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    const auto rivals = run.json("r3")["rivals"];
    if (c.rivals.is_null()) {
      EXPECT_EQ(run.stderrText, c.says);
      EXPECT_EQ(rivals[0], nullptr);
      EXPECT_EQ(rivals[1], placeAtClock(*first, run.json("r3")["state"]["clockTicks"]));
    } else {
      EXPECT_EQ(run.stderrText, c.says + c.says);  // one line a rival, at the race's start
      EXPECT_EQ(rivals, c.rivals);
    }
    fs::remove(dir.path() / "lapo.dat");
  }
}

}  // namespace
}  // namespace lapo
