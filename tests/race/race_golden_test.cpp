// Whole races through the headless program: a short race of three laps round the little wall
// of the practice course, "q" and "Q" in the race, and the restart from the results screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/records_bytes.h"

namespace lapo {
namespace {

using testing::runHeadless;
using testing::ScratchDir;

// One lap round the three blocks under the start line of the practice course, from the car at
// (161, 31) just after a crossing back to its next crossing, all in the start gear (5 ticks a
// frame) and without a crash: 74 frames, 370 ticks.
//   13 frames right to (187, 31); "3" "3": heading 4 to (191, 35), heading 5 to (191, 39);
//   19 frames down to (191, 77); "3" "3": heading 6 to (187, 81), heading 7 to (183, 81);
//   14 frames left under the blocks to (155, 81); "3" "3": heading 8 to (151, 77), 1 to (151, 73);
//   19 frames up to (151, 35); "3" "3": heading 2 to (155, 31), heading 3 to (159, 31);
//   one frame whose probe (171, 36) reads the line.
const std::string kLapRoundTheBlocks =
    "idle:13\nkey:3\nkey:3\nidle:19\nkey:3\nkey:3\nidle:14\nkey:3\nkey:3\nidle:19\nkey:3\nkey:3\n"
    "idle:1\n";

// Player 1, the practice course, "s"; 65 frames take the car from (31, 31) to the first
// crossing at x 159.
const std::string kToTheFirstCrossing = "dump:select\nkey:1\nkey:4\nkey:s\ndump:start\nidle:65\n";

std::string rowOf(const std::vector<std::string>& lines, int row) {
  return lines.at(static_cast<std::size_t>(row - 1));
}

TEST(RaceGolden, ThreeLapsRoundThePracticeWallThenAKeyRestarts) {
  ScratchDir dir;
  const auto run = runHeadless(kToTheFirstCrossing + "dump:first\n" + kLapRoundTheBlocks +
                                   "dump:second\n" + kLapRoundTheBlocks + kLapRoundTheBlocks +
                                   "dump:results\nkey:Q\n" + "dump:after\nkey:q\n",
                               dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  const auto start = run.json("start");
  EXPECT_EQ(start["screen"], "race");
  EXPECT_EQ(start["state"]["courseNo"], 4);
  EXPECT_EQ(start["state"]["frameDelay"], 300);
  EXPECT_EQ(start["state"]["gearCost"], 4);
  EXPECT_EQ(start["state"]["clockTicks"], 0);

  // The first crossing: the count on row 19, no lap time yet.
  const auto first = run.json("first");
  EXPECT_EQ(first["state"]["lineCrossings"], 1);
  EXPECT_EQ(first["state"]["clockTicks"], 325);
  EXPECT_EQ(first["state"]["carX"], 161);
  EXPECT_EQ(first["state"]["lapSumTicks"], 0);
  EXPECT_EQ(rowOf(run.textLines("first"), 19).substr(50), "     1 周                     ");
  EXPECT_EQ(rowOf(run.textLines("first"), 23).substr(0, 33), "    Quit ( Q )                   ");

  // Lap 1 covers the run-up: 325 + 74 frames' ticks up to the step of the crossing frame.
  const auto second = run.json("second");
  EXPECT_EQ(second["state"]["lineCrossings"], 2);
  EXPECT_EQ(second["state"]["lapTicks"], 691);
  EXPECT_EQ(second["state"]["lapSumTicks"], 691);
  EXPECT_EQ(second["state"]["clockTicks"], 695);
  EXPECT_EQ(second["state"]["Direction"], 3);
  EXPECT_EQ(second["beeps"], 0);

  // The fourth crossing ends the race at the step: 691 + 370 + 370 ticks.
  const auto results = run.json("results");
  EXPECT_EQ(results["screen"], "results");
  EXPECT_EQ(results["state"]["lineCrossings"], 4);
  EXPECT_EQ(results["state"]["lapSumTicks"], 1431);
  EXPECT_EQ(results["state"]["clockTicks"], 1431);
  EXPECT_EQ(results["state"]["carX"], 159);
  EXPECT_EQ(results["state"]["carY"], 31);
  EXPECT_EQ(results["beeps"], 0);
  EXPECT_FALSE(results["recordsFileOpen"]);
  const auto lines = run.textLines("results");
  EXPECT_EQ(rowOf(lines, 3), std::string(14, ' ') + "→          →" + std::string(52, ' '));
  EXPECT_EQ(rowOf(lines, 18), std::string(80, ' '));
  EXPECT_EQ(rowOf(lines, 19), "    平均           4.77 sec      " + std::string(21, ' ') +
                                  " 1 周   6.91 sec" + std::string(10, ' '));
  EXPECT_EQ(rowOf(lines, 20), std::string(54, ' ') + " 2 周   3.70 sec" + std::string(10, ' '));
  EXPECT_EQ(rowOf(lines, 21), "    トータル 　   14.31 sec   " + std::string(24, ' ') +
                                  " 3 周   3.70 sec" + std::string(10, ' '));
  EXPECT_EQ(rowOf(lines, 22), std::string(80, ' '));
  // The practice course shows no record; the prompt comes only after the first poll.
  EXPECT_EQ(rowOf(lines, 23), std::string(80, ' '));
  // The car stands where the last step left it.
  EXPECT_NE(run.pixel("results", 165, 35), 0);

  // "Q" is any key here: after one poll the game starts again from the top, intro and all, and
  // finds everything as at the first start.
  const auto after = run.json("after");
  EXPECT_EQ(after["screen"], "select");
  EXPECT_EQ(after["polls"].get<int>() - results["polls"].get<int>(), 1);
  const auto atFirstStart = run.json("select");
  EXPECT_EQ(after["state"], atFirstStart["state"]);
  EXPECT_EQ(after["stateBytes"], atFirstStart["stateBytes"]);
  EXPECT_EQ(after["state"]["Direction"], 3);
  EXPECT_EQ(after["state"]["frameDelay"], 500);
  for (const char* field : {"clockTicks", "lineCrossings", "lapTicks", "lapSumTicks", "gearCost",
                            "courseNo", "playerSlot", "carX", "carY", "totalSeconds"}) {
    EXPECT_EQ(after["state"][field], 0) << field;
  }
  EXPECT_EQ(run.plane("after"), run.plane("select"));
  EXPECT_EQ(run.text("after"), run.text("select"));
  // The practice course reads the record and writes nothing.
  EXPECT_TRUE(run.recordsFile().empty());
}

// One lap of course 1 clockwise round the island from the car just after a crossing: right
// along the top lane, down the right lane at x 571, left along the bottom lane at y 199 above
// the obstacle, up the left lane at x 41, and right to the line; 682 frames, 3410 ticks.
const std::string kTurnsRoundTheIsland =
    "key:3\nkey:3\nidle:78\nkey:3\nkey:3\nidle:259\nkey:3\nkey:3\nidle:78\nkey:3\nkey:3\nidle:56\n";

TEST(RaceGolden, ThreeLapsOfCourseOneSetANewBest) {
  ScratchDir dir;
  const std::string taro = testing::registeredRecordBytes("TARO");
  std::ofstream(dir.path() / "lapo.dat", std::ios::binary) << taro;

  // 268 frames to the first turn at x 567, the first crossing among them.
  const auto run = runHeadless("key:1\nkey:1\nkey:s\nidle:268\n" + kTurnsRoundTheIsland +
                                   "idle:203\n" + kTurnsRoundTheIsland + "idle:203\n" +
                                   kTurnsRoundTheIsland + "dump:results\nkey:x\nkey:q\n",
                               dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  // Lap 1: 747 frames to the step of the second crossing, 746 * 5 + 1 ticks; then 3410 twice.
  const auto results = run.json("results");
  EXPECT_EQ(results["state"]["lapSumTicks"], 10551);
  EXPECT_EQ(results["beeps"], 0);
  EXPECT_EQ(results["state"]["currentName"], "TARO                ");
  const auto lines = run.textLines("results");
  EXPECT_EQ(rowOf(lines, 19), "    平均          35.17 sec      " + std::string(21, ' ') +
                                  " 1 周  37.31 sec" + std::string(10, ' '));
  EXPECT_EQ(rowOf(lines, 20), std::string(54, ' ') + " 2 周  34.10 sec" + std::string(10, ' '));
  EXPECT_EQ(rowOf(lines, 21), "    トータル 　  105.51 sec     New Record" + std::string(12, ' ') +
                                  " 3 周  34.10 sec" + std::string(10, ' '));
  EXPECT_EQ(rowOf(lines, 23),
            std::string(49, ' ') + "( Record =  1000.00 sec )" + std::string(6, ' '));
  EXPECT_EQ(run.colours("results").substr(static_cast<std::size_t>(20 * 81 + 32), 10),
            "444.444444");  // "New Record" in green

  // The single-precision 105.51 becomes the best of course 1; the others stay.
  const unsigned char total[] = {0, 0, 0, 0xe0, 0xa3, 0x60, 0x5a, 0x40};
  std::string expected = taro;
  expected.replace(20, 8, reinterpret_cast<const char*>(total), 8);
  const auto bytes = run.recordsFile();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST(RaceGolden, QInTheRaceRestartsWithoutTouchingTheRecords) {
  ScratchDir dir;
  const std::string taro = testing::recordBytes("TARO", 50.0, 50.0, 50.0);
  std::ofstream(dir.path() / "lapo.dat", std::ios::binary) << taro;

  const auto run = runHeadless(
      "dump:select\nkey:1\nkey:1\nkey:s\nidle:10\nkey:Q\ndump:beforeq\nkey:q\ndump:after\nkey:q\n",
      dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  // "Q" is ignored: the car made its step in that frame as in any other.
  const auto before = run.json("beforeq");
  EXPECT_EQ(before["screen"], "race");
  EXPECT_EQ(before["state"]["clockTicks"], 55);
  EXPECT_EQ(before["state"]["carX"], 53);

  const auto after = run.json("after");
  EXPECT_EQ(after["screen"], "select");
  EXPECT_EQ(after["state"], run.json("select")["state"]);
  EXPECT_EQ(run.plane("after"), run.plane("select"));
  const auto bytes = run.recordsFile();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), taro);
}

}  // namespace
}  // namespace lapo
