// `lapo --clip`: the options it takes and refuses, the clip it writes without touching the
// records, and the bad inputs it refuses with a message, status 1 and no file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "programs/options.h"
#include "support/files.h"
#include "support/gif_frames.h"
#include "support/headless.h"

namespace lapo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runLapo;
using testing::ScratchDir;

const std::string kGolden = std::string(LAPO_TEST_DATA) + "/golden/";
const std::string kGhost = std::string(LAPO_TEST_DATA) + "/ghosts/format1_course1.ghost";

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  const char* told;  // a part of the message
};

class ClipOptionRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ClipOptionRefusals, AreToldInWords) {
  std::string error;
  EXPECT_FALSE(parseOptions(GetParam().args, error));
  EXPECT_NE(error.find(GetParam().told), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Options, ClipOptionRefusals,
    ::testing::Values(
        Refusal{"NoRace", {"--clip", "a.gif"}, "needs either --from-ghost"},
        Refusal{"TwoRaces",
                {"--clip", "a.gif", "--from-ghost", "g", "--from-script", "s"},
                "needs either --from-ghost"},
        Refusal{"RaceWithoutClip", {"--from-ghost", "g"}, "are for --clip"},
        Refusal{"RateWithoutClip", {"--fps", "30"}, "are for --clip"},
        Refusal{"OtherRate",
                {"--clip", "a.gif", "--from-ghost", "g", "--fps", "24"},
                "--fps takes 25, 30 or 50"},
        Refusal{
            "BigScale", {"--clip", "a.gif", "--from-ghost", "g", "--scale", "3"}, "--scale 1 or 2"},
        Refusal{"WithHeadless",
                {"--clip", "a.gif", "--from-script", "s", "--headless", "--script", "s"},
                "--headless does not go with --clip"},
        Refusal{"WithFullScreen",
                {"--clip", "a.gif", "--from-ghost", "g", "--fullscreen"},
                "--fullscreen does not go with --clip"},
        Refusal{"GhostOfAGhost",
                {"--clip", "a.gif", "--from-ghost", "g", "--ghost"},
                "--ghost is for --from-script"},
        Refusal{"WatchAndRecord",
                {"--watch", "g", "--record", "r"},
                "--record does not go with --watch"},
        Refusal{"WatchAndClip",
                {"--watch", "g", "--clip", "a.gif", "--from-ghost", "g"},
                "--watch does not go with --clip"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ClipOptions, TakeTheRaceTheRateTheScaleAndTheRivals) {
  std::string error;
  const auto options = parseOptions({"--clip", "race.gif", "--from-ghost", "a.ghost", "--fps", "50",
                                     "--scale", "2", "--flicker", "--rival", "b.ghost"},
                                    error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->clipFile, "race.gif");
  EXPECT_EQ(options->fromGhost, "a.ghost");
  EXPECT_EQ(options->fps, 50);
  EXPECT_EQ(options->scale, 2);
  EXPECT_TRUE(options->flicker);
  EXPECT_EQ(options->rivals, std::vector<fs::path>{"b.ghost"});
  const auto watch =
      parseOptions({"--watch", "a.ghost", "--rival", "b.ghost", "--scale", "3"}, error);
  ASSERT_TRUE(watch) << error;
  EXPECT_EQ(watch->watchFile, "a.ghost");
}

// What the folder holds besides the program's own out.txt and err.txt.
std::set<std::string> leftIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != "out.txt" && name != "err.txt") names.insert(name);
  }
  return names;
}

TEST(ClipCommand, WritesTheClipAndLeavesTheRecordsAsTheyWere) {
  const ScratchDir dir;
  const std::string records(256, '\x01');  // two records of nonsense, as bytes to keep
  {
    std::ofstream out(dir.path() / "lapo.dat", std::ios::binary);
    out << records;
  }
  ASSERT_EQ(
      runLapo({"--clip", "race.gif", "--from-script", kGolden + "course1.script"}, dir.path()), 0)
      << readFile(dir.path() / "err.txt");
  EXPECT_EQ(leftIn(dir.path()), (std::set<std::string>{"lapo.dat", "race.gif"}));
  EXPECT_EQ(readFile(dir.path() / "lapo.dat"), records);
  const auto gif = testing::decodeGif(readFile(dir.path() / "race.gif"));
  EXPECT_EQ(gif.width, 640);
  EXPECT_GT(gif.frames.size(), 100u);
}

struct BadInput {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* told;
};

class ClipBadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(ClipBadInputs, AreToldAndLeaveNoFile) {
  const ScratchDir dir;
  // A ghost whose keys stop short of its race's end, in a file that reads well.
  const std::string bytes = readFile(kGhost);
  {
    std::ofstream out(dir.path() / "broken.ghost", std::ios::binary);
    out << bytes.substr(0, bytes.size() / 2);
  }
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    if (arg == "DIR") arg = dir.path().string();
    if (arg.starts_with("DIR/")) arg = (dir.path() / arg.substr(4)).string();
  }
  const std::set<std::string> before = leftIn(dir.path());
  EXPECT_EQ(runLapo(args, dir.path()), GetParam().status);
  const std::string told = readFile(dir.path() / "err.txt");
  EXPECT_NE(told.find(GetParam().told), std::string::npos) << told;
  EXPECT_EQ(leftIn(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Command, ClipBadInputs,
    ::testing::Values(BadInput{"GhostThatDoesNotCheck",
                               {"--clip", "race.gif", "--from-ghost", "DIR/broken.ghost"},
                               1,
                               "not checked"},
                      BadInput{"ScriptThatNeverRaces",
                               {"--clip", "race.gif", "--from-script", kGolden + "startup.script"},
                               1,
                               "the script never starts a race"},
                      BadInput{"ScriptThatIsNotThere",
                               {"--clip", "race.gif", "--from-script", "DIR/none.script"},
                               2,
                               "none.script"},
                      BadInput{"ClipInAFolderThatIsNotThere",
                               {"--clip", "DIR/no folder/race.gif", "--from-ghost", kGhost},
                               1,
                               "cannot write the clip"},
                      BadInput{"ClipOverAFolder",
                               {"--clip", "DIR", "--from-ghost", kGhost},
                               1,
                               "cannot write the clip"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lapo
