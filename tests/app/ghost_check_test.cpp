// Checking ghosts: the golden race of course 1 kept by the game checks with the laps and the
// total its results showed, as the program's one line and as JSON; a ghost whose keys were
// changed, or whose claims were, is refused with the reason, and nothing is read or written
// beside the files checked.
#include "app/ghost_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "race/race_rules.h"
#include "roster/ghost_link.h"
#include "support/files.h"
#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::runHeadless;
using testing::ScratchDir;

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The golden race of course 1 (ALICE in slot 3, 51.43 sec), and the ghost it kept.
class GhostCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    raceDir = new ScratchDir;
    const std::string script = testing::goldenScript("course1");
    ASSERT_EQ(runHeadless(script, raceDir->path()).status, 0);
    std::string why;
    kept = new GhostRecord(*decodeGhost(testing::readFile(ghostPath()), why));
  }
  static void TearDownTestSuite() {
    delete kept;
    delete raceDir;
  }
  static fs::path ghostPath() { return raceDir->path() / "lapo.ghosts" / "slot3-course1.ghost"; }

  // The first changed key of the race: its first gear key, one gear lower. The car takes the
  // same path at another cost of the clock.
  static GhostRecord withOneKeyChanged() {
    GhostRecord ghost = *kept;
    const std::size_t at = ghost.polls.find('g');
    EXPECT_NE(at, std::string::npos);
    ghost.polls[at] = 'f';
    return ghost;
  }

  static inline ScratchDir* raceDir = nullptr;
  static inline GhostRecord* kept = nullptr;
  ScratchDir dir;
};

TEST_F(GhostCheckTest, TheKeptRaceChecksWithTheLapsAndTheTotalItsRaceShowed) {
  const GhostCheck check = checkGhostFile(ghostPath());
  ASSERT_TRUE(check.checked) << check.why;
  EXPECT_EQ(check.laps, kept->lapTicks);
  EXPECT_EQ(checkLine("ghost", check),
            "ghost: course 1, ALICE, laps 17.92 16.36 17.15, total 51.43 sec, checked");
  EXPECT_EQ(rivalLine(check), "Rival: ALICE, course 1, 51.43 sec, checked");
  // The same laps the race printed on its rows, and the total of the results screen.
  const std::string results =
      testing::readFile(testing::goldenExpectedDir("course1") / "results.txt");
  for (const char* shown : {"1 周  17.92 sec", "2 周  16.36 sec", "3 周  17.15 sec", "51.43 sec"}) {
    EXPECT_NE(results.find(shown), std::string::npos) << shown;
  }
  // The same race as the first ghosts kept it checks the same, named after its slot.
  const GhostCheck old =
      checkGhostFile(fs::path(LAPO_TEST_DATA) / "ghosts" / "format1_course1.ghost");
  EXPECT_EQ(old.ghost->format, kFirstGhostFormat);
  EXPECT_EQ(old.ghost->polls, kept->polls);
  EXPECT_EQ(checkLine("old", old),
            "old: course 1, player 3, laps 17.92 16.36 17.15, total 51.43 sec, checked");
}

TEST_F(GhostCheckTest, ChangedKeysOrClaimsAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    std::string line;
  };
  const Case cases[] = {
      {"one key changed, its check sum made good", [] { return encodeGhost(withOneKeyChanged()); },
       "f: course 1, ALICE: not checked: its keys give another total than it claims"},
      {"a lap claimed longer, another shorter",
       [] {
         GhostRecord ghost = *kept;
         ghost.lapTicks[0] += 2;
         ghost.lapTicks[1] -= 2;
         return encodeGhost(ghost);
       },
       "f: course 1, ALICE: not checked: its keys give other laps than it claims"},
      {"the last key lost",
       [] {
         GhostRecord ghost = *kept;
         ghost.polls.pop_back();
         return encodeGhost(ghost);
       },
       "f: course 1, ALICE: not checked: its keys do not end at a final crossing"},
      {"a byte flipped", [] { return encodeGhost(withOneKeyChanged()).substr(0, 60) + "x"; },
       "f: not checked: cut short"},
      {"a records file", [] { return std::string(1152, '\0'); },
       "f: not checked: not a ghost file"},
  };
  for (const Case& c : cases) {
    writeBytes(dir.path() / "f", c.bytes());
    const GhostCheck check = checkGhostFile(dir.path() / "f");
    EXPECT_FALSE(check.checked) << c.name;
    EXPECT_EQ(checkLine("f", check), c.line) << c.name;
    const std::string why = c.line.substr(c.line.find("not checked: ") + 13);
    EXPECT_EQ(rivalLine(check),
              check.ghost ? "Rival ALICE, course 1, refused: " + why : "Rival refused: " + why)
        << c.name;
  }
  EXPECT_EQ(checkLine("gone", checkGhostFile(dir.path() / "gone")),
            "gone: not checked: No such file or directory");
}

// A driver's name is printed as the screen shows it, its control bytes escaped: a name cannot
// clear the terminal, hide "not checked" or add a line that reads as checked. JSON keeps it as
// it is.
TEST_F(GhostCheckTest, ANamesControlBytesAreShownEscaped) {
  struct Case {
    const char* what;
    std::string name;
    bool keysChanged;  // refused: its keys give another total than it claims
    std::string shown;
  };
  const Case cases[] = {
      {"a name that clears the screen", "\x1b[2J", false, "\\x1b[2J"},
      {"a name that hides the refusal", "AL\x1b[8m", true, "AL\\x1b[8m"},
      {"a name with a line that reads as checked", "X\nfake: checked", true, "X\\x0afake: checked"},
      {"a name with a delete", "AL\x7fICE", false, "AL\\x7fICE"},
      {"a name with a tab", "AL\tICE", true, "AL\\x09ICE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GhostRecord ghost = c.keysChanged ? withOneKeyChanged() : *kept;
    ghost.name = c.name;
    writeBytes(dir.path() / "f", encodeGhost(ghost));
    const GhostCheck check = checkGhostFile(dir.path() / "f");
    ASSERT_EQ(check.checked, !c.keysChanged) << check.why;
    EXPECT_EQ(checkLine("f", check),
              c.keysChanged ? "f: course 1, " + c.shown +
                                  ": not checked: its keys give another total than it claims"
                            : "f: course 1, " + c.shown +
                                  ", laps 17.92 16.36 17.15, total 51.43 sec, checked");
    EXPECT_EQ(rivalLine(check), c.keysChanged
                                    ? "Rival " + c.shown +
                                          ", course 1, refused: its keys give another total "
                                          "than it claims"
                                    : "Rival: " + c.shown + ", course 1, 51.43 sec, checked");
    const auto json = nlohmann::json::parse(checkJson("f", check));
    EXPECT_EQ(json["name"], c.name);
  }
}

// The program: one line a file, status 0 only when every file checks, and no records file.
TEST_F(GhostCheckTest, TheProgramSaysOneLineAFileAndFailsOnAnyRefused) {
  writeBytes(dir.path() / "changed.ghost", encodeGhost(withOneKeyChanged()));
  fs::copy(ghostPath(), dir.path() / "alice.ghost");
  const auto run = [this](const std::vector<std::string>& args) {
    std::vector<std::string> all{"--check-ghost"};
    all.insert(all.end(), args.begin(), args.end());
    return testing::runLapo(all, dir.path());
  };

  EXPECT_EQ(run({"alice.ghost"}), 0);
  EXPECT_EQ(testing::readFile(dir.path() / "out.txt"),
            "alice.ghost: course 1, ALICE, laps 17.92 16.36 17.15, total 51.43 sec, checked\n");
  EXPECT_EQ(run({"alice.ghost", "changed.ghost"}), 1);
  EXPECT_EQ(testing::readFile(dir.path() / "out.txt"),
            "alice.ghost: course 1, ALICE, laps 17.92 16.36 17.15, total 51.43 sec, checked\n"
            "changed.ghost: course 1, ALICE: not checked: its keys give another total than it "
            "claims\n");
  EXPECT_EQ(run({"--json", "alice.ghost", "changed.ghost"}), 1);
  const auto json = nlohmann::json::parse(testing::readFile(dir.path() / "out.txt"));
  ASSERT_EQ(json.size(), 2U);
  EXPECT_EQ(json[0]["checked"], true);
  EXPECT_EQ(json[0]["name"], "ALICE");
  EXPECT_EQ(json[0]["total"], "51.43");
  EXPECT_EQ(json[0]["lapTicks"], (nlohmann::json{1792, 1636, 1715}));
  EXPECT_EQ(json[0]["version"], std::string(gameVersion()));
  std::string why;
  EXPECT_EQ(ghostBytesOfLink(json[0]["link"].get<std::string>(), why),
            testing::readFile(ghostPath()));
  EXPECT_EQ(json[1]["checked"], false);
  EXPECT_EQ(json[1]["why"], "its keys give another total than it claims");
  EXPECT_EQ(testing::readFile(dir.path() / "err.txt"), "");
  EXPECT_FALSE(fs::exists(dir.path() / "lapo.dat"));
  EXPECT_FALSE(fs::exists(dir.path() / "lapo.ghosts"));
  EXPECT_EQ(run({"alice.ghost", "--ghost"}), 2);
}

// The start gate the check builds is the picture and the state the game's own race starts from,
// on every course.
TEST(StartGate, IsWhatTheGameShowsWhenTheRaceStarts) {
  for (int course = 1; course <= kPracticeCourse; ++course) {
    ScratchDir dir;
    const std::string script = "key:0\nkey:5\nline:BO\nkey:5\nkey:" + std::to_string(course) +
                               "\nkey:s\ndump:start\nkey:q\nkey:q\n";
    const testing::HeadlessRun run = runHeadless(script, dir.path());
    const StartGate& gate = startGateOf(course);
    const std::vector<std::uint8_t> plane = run.plane("start");
    ASSERT_EQ(plane.size(), 640U * 400U);
    int differing = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; ++x) {
        differing += plane[static_cast<std::size_t>(y * 640 + x)] != gate.plane.pixel(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << "course " << course;
    const auto state = run.json("start")["state"];
    for (const auto& [name, value] : {std::pair{"carX", gate.state.carX},
                                      {"carY", gate.state.carY},
                                      {"Direction", gate.state.Direction},
                                      {"clockTicks", gate.state.clockTicks},
                                      {"frameDelay", gate.state.frameDelay},
                                      {"gearCost", gate.state.gearCost},
                                      {"courseNo", gate.state.courseNo}}) {
      EXPECT_EQ(state[name].get<float>(), value) << name << " on course " << course;
    }
  }
}

}  // namespace
}  // namespace lapo
