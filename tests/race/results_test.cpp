// The results screen: average and total, the record line, "New Record", the best time written
// back, and the wait for any key.
#include "race/results.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "race/race_fixture.h"
#include "roster/ghost_store.h"
#include "support/noting_watch.h"
#include "support/records_bytes.h"

namespace lapo {
namespace {

using testing::InScratchDir;
using testing::RaceTest;
using testing::readFile;
using testing::recordBytes;

// The single-precision quotients 4523 / 100 and 99999 / 100, exactly.
constexpr double kTotal4523 = 11856773.0 / 262144.0;  // 45.2299995...
constexpr double kTotal99999 = 4095959.0 / 4096.0;    // 999.98999...

const std::string kTaro = "TARO                ";

void writeAll(const char* path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ResultsTest : public RaceTest {
 protected:
  ResultsTest() {
    FileCalls calls = systemFileCalls();
    calls.pwrite = [this, write = calls.pwrite](int fd, const void* buffer, std::size_t count,
                                                off_t offset) {
      ++writes;
      return write(fd, buffer, count, offset);
    };
    records.useFileCalls(std::move(calls));
    host.onPoll = [this](const Machine&) { fileOpenAtAPoll = fileOpenAtAPoll || records.isOpen(); };
  }

  // Slot 2 is TARO's: record 1 empty, then his record.
  void fileTaro(double t1, double t2, double t3) {
    writeAll("lapo.dat", std::string(128, '\0') + recordBytes(kTaro, t1, t2, t3));
  }

  InScratchDir dir;
  int writes = 0;
  bool fileOpenAtAPoll = false;
};

struct ResultsCase {
  const char* name;
  float course;
  bool completed;  // the fourth crossing, not a count of -1
  float lapSumTicks;
  double stored[3];
  const char* average;
  const char* total;
  const char* record;  // "" on the practice course
  bool newRecord;
  double after[3];
};

const ResultsCase kResultsCases[] = {
    {"NewBestOnCourse1",
     1,
     true,
     4523,
     {50, 60, 70},
     "   15.08",
     "   45.23",
     "   50.00",
     true,
     {kTotal4523, 60, 70}},
    {"TotalEqualToTheBest",
     2,
     true,
     4523,
     {50, kTotal4523, 70},
     "   15.08",
     "   45.23",
     "   45.23",
     false,
     {50, kTotal4523, 70}},
    {"SlowerThanTheBest",
     3,
     true,
     9000,
     {50, 60, 70},
     "   30.00",
     "   90.00",
     "   70.00",
     false,
     {50, 60, 70}},
    {"FreshPlayerUnderAThousand",
     3,
     true,
     99999,
     {1000, 1000, 1000},
     "  333.33",
     "  999.99",
     " 1000.00",
     true,
     {1000, 1000, kTotal99999}},
    // A race abandoned by backing over the line sets no best time, however short its total.
    {"BackedOverTheLineBeforeAnyLap",
     1,
     false,
     0,
     {50, 60, 70},
     "    0.00",
     "    0.00",
     "   50.00",
     false,
     {50, 60, 70}},
    {"BackedOverTheLineAfterTwoLaps",
     2,
     false,
     3000,
     {50, 60, 70},
     "   10.00",
     "   30.00",
     "   60.00",
     false,
     {50, 60, 70}},
    {"Practice", 4, true, 4523, {50, 60, 70}, "   15.08", "   45.23", "", false, {50, 60, 70}},
};

void PrintTo(const ResultsCase& c, std::ostream* os) {
  *os << c.name;
}

class ResultsCaseTest : public ResultsTest, public ::testing::WithParamInterface<ResultsCase> {};

TEST_P(ResultsCaseTest, ShowsTheTimesAndKeepsTheBest) {
  const ResultsCase& c = GetParam();
  fileTaro(c.stored[0], c.stored[1], c.stored[2]);
  game.state.courseNo = c.course;
  game.state.playerSlot = 2;
  game.state.lapSumTicks = c.lapSumTicks;
  game.state.lineCrossings = c.completed ? 4 : -1;
  testing::NotingWatch watch;
  game.watch = &watch;
  queueKeys({"x"});

  EXPECT_EQ(showResults(game, records), Outcome::kRestart);

  EXPECT_EQ(textAt(19, 5, 29), "平均       " + std::string(c.average) + " sec      ");
  EXPECT_EQ(textAt(21, 5, 26), "トータル 　" + std::string(c.total) + " sec   ");
  EXPECT_EQ(textAt(21, 33, 10), c.newRecord ? "New Record" : std::string(10, ' '));
  if (c.newRecord) {
    EXPECT_EQ(textColourAt(21, 33), 4);
  }
  const std::string record = *c.record ? "( Record = " + std::string(c.record) + " sec )" : "";
  EXPECT_EQ(textAt(23, 50, 31), record + std::string(31 - record.size(), ' '));
  EXPECT_EQ(textAt(23, 5, 21), "Push any key.        ");
  EXPECT_EQ(textColourAt(23, 5), 2);
  EXPECT_EQ(screen.machine().text.colour(), 7);

  EXPECT_EQ(game.state.totalSeconds, static_cast<double>(c.lapSumTicks / 100.0f));
  EXPECT_EQ(game.state.currentName, kTaro);
  EXPECT_EQ(game.state.bestTime1, c.after[0]);
  EXPECT_EQ(game.state.bestTime2, c.after[1]);
  EXPECT_EQ(game.state.bestTime3, c.after[2]);
  // Written back on every timed course, changed or not; never on the practice course.
  EXPECT_EQ(writes, c.course == 4 ? 0 : 1);
  EXPECT_EQ(readFile("lapo.dat"),
            std::string(128, '\0') + recordBytes(kTaro, c.after[0], c.after[1], c.after[2]));
  EXPECT_FALSE(records.isOpen());
  EXPECT_FALSE(fileOpenAtAPoll);
  // The race is kept as its ghost exactly when it sets a new best.
  EXPECT_EQ(watch.bestRaces,
            c.newRecord ? std::vector<int>{static_cast<int>(c.course)} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Races, ResultsCaseTest, ::testing::ValuesIn(kResultsCases),
                         [](const ::testing::TestParamInfo<ResultsCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(ResultsTest, BlanksOnlyColumnsFiveToFortyOfTheLowerRows) {
  for (int row = 18; row <= 23; ++row) {
    screen.locate(row, 1);
    screen.print(std::string(80, 'X'));
  }
  fileTaro(50, 60, 70);
  game.state.courseNo = 4;
  game.state.playerSlot = 2;
  queueKeys({"x"});
  showResults(game, records);
  for (const int row : {18, 20, 22}) {
    EXPECT_EQ(rowText(row), "XXXX" + std::string(36, ' ') + std::string(40, 'X')) << row;
  }
  EXPECT_EQ(textAt(19, 1, 4), "XXXX");
  EXPECT_EQ(textAt(19, 41, 40), std::string(40, 'X'));
}

TEST_F(ResultsTest, AnUnregisteredSlotHasBestZeroAndIsWrittenBackAsRead) {
  writeAll("lapo.dat", "");
  game.state.courseNo = 3;
  game.state.playerSlot = 5;
  game.state.lapSumTicks = 4523;
  game.state.lineCrossings = 4;
  queueKeys({"x"});
  showResults(game, records);

  EXPECT_EQ(textAt(23, 50, 25), "( Record =     0.00 sec )");
  EXPECT_EQ(textAt(21, 33, 10), std::string(10, ' '));
  EXPECT_EQ(game.state.currentName, std::string(20, '\0'));
  EXPECT_EQ(game.state.bestTime3, 0.0);
  EXPECT_EQ(readFile("lapo.dat"), std::string(5 * 128, '\0'));
}

TEST_F(ResultsTest, AKeyAlreadyWaitingRestartsAfterOnePrompt) {
  fileTaro(50, 60, 70);
  game.state.courseNo = 1;
  game.state.playerSlot = 2;
  game.state.lineCrossings = 4;
  game.state.keyPressed = "g";
  queueKeys({"Q", "x"});
  EXPECT_EQ(showResults(game, records), Outcome::kRestart);
  EXPECT_EQ(screen.machine().polls, 1);
  EXPECT_EQ(host.keys.size(), 1u);
  EXPECT_EQ(textAt(23, 5, 21), "Push any key.        ");
  EXPECT_EQ(game.state.keyPressed, "g");  // the key is stored nowhere
}

TEST_F(ResultsTest, WaitsThroughEmptyPollsWithThePromptShown) {
  fileTaro(50, 60, 70);
  game.state.courseNo = 4;
  game.state.playerSlot = 2;
  bool promptBeforeTheKey = false;
  host.onPoll = [&](const Machine& machine) {
    if (machine.polls == 3) promptBeforeTheKey = textAt(23, 5, 13) == "Push any key.";
  };
  queueKeys({"", "", "s"});
  EXPECT_EQ(showResults(game, records), Outcome::kRestart);
  EXPECT_EQ(screen.machine().polls, 3);
  EXPECT_TRUE(promptBeforeTheKey);
}

}  // namespace
}  // namespace lapo
