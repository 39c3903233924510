// Whole games through the headless runner: a registration, then three laps on each course driven
// by tests/data/golden/courseN.script, with every figure worked out by hand from the race rules.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "golden/screen_rows.h"
#include "support/headless.h"

namespace lapo {
namespace {

using testing::cellsAt;
using testing::HeadlessRun;
using testing::runHeadless;
using testing::ScratchDir;
using testing::screenRow;

// Where the car stands and what the clock says in one dump of the race.
struct CarAt {
  double carX, carY, direction, clockTicks;
};

// One course's route and the figures it must give. The routes, with positions at every key
// frame and the tick sums, are worked out in the comments of the scripts; the sums are repeated
// here next to each figure.
struct GoldenRace {
  int course;
  int slot;
  const char* paddedName;     // the name as the record holds it, spaces up to 20 bytes
  double firstCrossingClock;  // after the wait of frame 65, whose step read the line
  CarAt afterFirstCrash;      // after the wait of the first crash frame
  std::array<double, 3> lapTicks;
  std::array<const char*, 3> lapFields;  // lapTicks / 100 in "####.##"
  double totalTicks;
  const char* averageField;  // totalTicks / 300 in "#####.##"
  const char* totalField;    // totalTicks / 100 in "#####.##"
  std::uint64_t totalBits;   // the double of the single quotient totalTicks / 100
  double lastGearCost, lastFrameDelay;

  bool timed() const { return course != 4; }
  std::string script() const { return "course" + std::to_string(course); }
};

std::ostream& operator<<(std::ostream& out, const GoldenRace& race) {
  return out << "course " << race.course;
}

// 1000.0, the time of every course of a newly registered player: 00 00 00 00 00 40 8F 40.
constexpr std::uint64_t kThousandBits = 0x408F400000000000;

const GoldenRace kRaces[] = {
    // Course 1, slot 3. Run-up: frames 1..9 at 5, frame 10 "g", frames 11..64 at 2, step of
    // frame 65: 45 + 110 + 1 = 156 at the first crossing, 157 after its wait. A lap is 718
    // frames, in Top 718 * 2 + 200 = 1636. Lap 1 = 156 + 1636 = 1792; lap 2 = 1636; lap 3 has
    // 79 frames in "f" (3 instead of 2): 1715. Total 5143; 5143 / 300 = 17.143.
    // First crash at frame 366: 157 + 300 * 2 + (1 + 200 + 1) = 959, car at (605, 197) heading 7.
    // 5143.0f / 100.0f = 51.43000030517578125 = 0x4049B70A40000000.
    {1,
     3,
     "ALICE               ",
     157,
     {605, 197, 7, 959},
     {1792, 1636, 1715},
     {"  17.92", "  16.36", "  17.15"},
     5143,
     "   17.14",
     "   51.43",
     0x4049B70A40000000,
     1,
     10},
    // Course 2, slot 4. Run-up: 19 * 5 + 30 * 4 ("d" at 20) + 15 * 2 ("g" at 50) + 1 = 246,
    // 247 after the wait of frame 65. A lap is 320 frames, in Top 320 * 2 + 200 = 840.
    // Lap 1 = 246 + 840 = 1086; lap 2 has 144 frames in "s" (5 instead of 2): 840 + 432 = 1272;
    // lap 3 = 840. Total 3198; 3198 / 300 = 10.66.
    // First crash at frame 318: 247 + 252 * 2 + (1 + 200 + 1) = 953, car at (25, 99) heading 2.
    // 3198.0f / 100.0f = 31.97999954223632812 = 0x403FFAE140000000.
    {2,
     4,
     "BOB                 ",
     247,
     {25, 99, 2, 953},
     {1086, 1272, 840},
     {"  10.86", "  12.72", "   8.40"},
     3198,
     "   10.66",
     "   31.98",
     0x403FFAE140000000,
     1,
     10},
    // Course 3, slot 5. "f" from frame 1: 64 * 3 + 1 = 193 at the first crossing, 195 after its
    // wait. A lap is 684 frames, in "f" 684 * 3 + 200 = 2252. Lap 1 = 193 + 2252 = 2445;
    // lap 2 = 2252; lap 3 has 195 frames in Top (2 instead of 3): 2057. Total 6754;
    // 6754 / 300 = 22.513. First crash at frame 681: 195 + 615 * 3 + (1 + 200 + 2) = 2243,
    // car at (25, 31) heading 3.
    // 6754.0f / 100.0f = 67.54000091552734375 = 0x4050E28F60000000.
    {3,
     5,
     "CAROL               ",
     195,
     {25, 31, 3, 2243},
     {2445, 2252, 2057},
     {"  24.45", "  22.52", "  20.57"},
     6754,
     "   22.51",
     "   67.54",
     0x4050E28F60000000,
     2,
     100},
    // Course 4 (practice), slot 9. Run-up: 29 * 5 ("s" at 3 keeps 5) + 35 * 4 ("d" at 30) + 1
    // = 286, 289 after the wait of frame 65. A lap is 255 frames, in "d" 255 * 4 + 200 = 1220.
    // Lap 1 = 286 + 1220 = 1506; lap 2 has 82 frames in Top (2 instead of 4): 1220 - 164 =
    // 1056; lap 3 = 1220. Total 3782; 3782 / 300 = 12.607. First crash at frame 205:
    // 289 + 139 * 4 + (1 + 200 + 3) = 1049, car at (119, 227) heading 1.
    // 3782.0f / 100.0f = 37.81999969482421875 = 0x4042E8F5C0000000 (shown, never stored).
    {4,
     9,
     "DAVE                ",
     289,
     {119, 227, 1, 1049},
     {1506, 1056, 1220},
     {"  15.06", "  10.56", "  12.20"},
     3782,
     "   12.61",
     "   37.82",
     0x4042E8F5C0000000,
     3,
     250},
};

std::string row(const std::vector<std::string>& lines, int number) {
  return lines.at(static_cast<std::size_t>(number - 1));
}

std::string colourRow(const std::string& colours, int number) {
  return colours.substr(static_cast<std::size_t>((number - 1) * 81), 80);
}

// The colour digits a run of one-cell text shows: its digit under each character, "." under
// each blank.
std::string colouredAs(const std::string& text, char digit) {
  std::string cells;
  for (const char c : text) cells += c == ' ' ? '.' : digit;
  return cells;
}

std::string hexOf(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

std::array<std::uint8_t, 8> littleEndian(std::uint64_t bits) {
  std::array<std::uint8_t, 8> bytes{};
  for (std::size_t b = 0; b < 8; ++b) bytes[b] = static_cast<std::uint8_t>(bits >> (8 * b));
  return bytes;
}

class GoldenRaceTest : public ::testing::TestWithParam<GoldenRace> {
 protected:
  void SetUp() override {
    const std::string script = testing::goldenScript(race().script());
    ASSERT_FALSE(script.empty()) << race().script();
    run = runHeadless(script, dir.path());
    // The script quits on the select screen after the restart.
    ASSERT_EQ(run.status, 0) << run.stderrText;
  }

  const GoldenRace& race() const { return GetParam(); }

  ScratchDir dir;
  HeadlessRun run;
};

TEST_P(GoldenRaceTest, FirstCrossingCountsOneAndTimesNoLap) {
  const auto dump = run.json("line1");
  const auto& state = dump["state"];
  EXPECT_EQ(dump["screen"], "race");
  // Frame 65 read the line at carX 159 and moved the car on.
  EXPECT_EQ(state["carX"], 161.0);
  EXPECT_EQ(state["carY"], 31.0);
  EXPECT_EQ(state["Direction"], 3.0);
  EXPECT_EQ(state["lineCrossings"], 1.0);
  EXPECT_EQ(state["clockTicks"], race().firstCrossingClock);
  EXPECT_EQ(state["lapSumTicks"], 0.0);
  EXPECT_EQ(dump["beeps"], 0);

  const auto lines = run.textLines("line1");
  EXPECT_EQ(cellsAt(row(lines, 19), 55, 26), " 1 周 " + std::string(20, ' '));
  EXPECT_EQ(cellsAt(row(lines, 20), 55, 26), std::string(26, ' '));
}

TEST_P(GoldenRaceTest, CrashCostsTwoHundredTicksAndTurnsTheCar) {
  const auto dump = run.json("crash1");
  const auto& state = dump["state"];
  const CarAt& car = race().afterFirstCrash;
  EXPECT_EQ(state["carX"], car.carX);
  EXPECT_EQ(state["carY"], car.carY);
  EXPECT_EQ(state["Direction"], car.direction);
  EXPECT_EQ(state["clockTicks"], car.clockTicks);
  EXPECT_EQ(state["lineCrossings"], 1.0);
  EXPECT_EQ(dump["beeps"], 1);
}

TEST_P(GoldenRaceTest, FourthCrossingEndsTheRaceWithTheCarOnTheLine) {
  const auto dump = run.json("results");
  const auto& state = dump["state"];
  EXPECT_EQ(dump["screen"], "results");
  // The step that counted the fourth crossing left the car where its probe read the line, and
  // the frame wait of that frame never ran.
  EXPECT_EQ(state["carX"], 159.0);
  EXPECT_EQ(state["carY"], 31.0);
  EXPECT_EQ(state["Direction"], 3.0);
  EXPECT_EQ(state["probeColour"], 4.0);
  EXPECT_EQ(state["lineCrossings"], 4.0);
  EXPECT_EQ(state["clockTicks"], race().totalTicks);
  EXPECT_EQ(state["lapSumTicks"], race().totalTicks);
  EXPECT_EQ(state["lapTicks"], race().lapTicks[2]);
  EXPECT_EQ(race().lapTicks[0] + race().lapTicks[1] + race().lapTicks[2], race().totalTicks);
  EXPECT_EQ(state["gearCost"], race().lastGearCost);
  EXPECT_EQ(state["frameDelay"], race().lastFrameDelay);
  EXPECT_EQ(state["totalSeconds"], std::bit_cast<double>(race().totalBits));
  EXPECT_EQ(state["courseNo"], static_cast<double>(race().course));
  EXPECT_EQ(state["playerSlot"], static_cast<double>(race().slot));
  // One crash a lap, one beep each.
  EXPECT_EQ(dump["beeps"], 3);
  EXPECT_EQ(dump["recordsFileOpen"], false);
}

TEST_P(GoldenRaceTest, ResultsPanelShowsLapsAverageTotalAndRecord) {
  const auto lines = run.textLines("results");
  const GoldenRace& r = race();
  const std::string newRecord = r.timed() ? "New Record" : "";
  EXPECT_EQ(row(lines, 18), screenRow({}));
  EXPECT_EQ(row(lines, 19), screenRow({{5, "平均       "},
                                       {16, r.averageField},
                                       {24, " sec      "},
                                       {55, " 1 周"},
                                       {60, std::string(r.lapFields[0]) + " sec"}}));
  EXPECT_EQ(row(lines, 20), screenRow({{55, " 2 周"}, {60, std::string(r.lapFields[1]) + " sec"}}));
  EXPECT_EQ(row(lines, 21), screenRow({{5, "トータル 　"},
                                       {16, r.totalField},
                                       {24, " sec   "},
                                       {33, newRecord},
                                       {55, " 3 周"},
                                       {60, std::string(r.lapFields[2]) + " sec"}}));
  EXPECT_EQ(row(lines, 22), screenRow({}));
  if (r.timed()) {
    // A newly registered player's record is 1000.0 on every course.
    EXPECT_EQ(
        row(lines, 23),
        screenRow(
            {{5, "Push any key.        "}, {50, "( Record = "}, {61, " 1000.00"}, {69, " sec )"}}));
  } else {
    EXPECT_EQ(row(lines, 23), screenRow({{5, "Push any key.        "}}));
  }

  const std::string colours = run.colours("results");
  EXPECT_EQ(colourRow(colours, 21).substr(32, 10),
            r.timed() ? colouredAs("New Record", '4') : std::string(10, '.'));
  EXPECT_EQ(colourRow(colours, 23).substr(4, 21), colouredAs("Push any key.        ", '2'));
  for (int lap = 0; lap < 3; ++lap) {
    EXPECT_EQ(colourRow(colours, 19 + lap).substr(59, 11),
              colouredAs(std::string(r.lapFields[static_cast<std::size_t>(lap)]) + " sec", '7'));
  }
}

TEST_P(GoldenRaceTest, RecordsFileHoldsTheNewBestOfATimedCourse) {
  const GoldenRace& r = race();
  // The constant of the table is the double of the single-precision quotient.
  ASSERT_EQ(
      std::bit_cast<std::uint64_t>(static_cast<double>(static_cast<float>(r.totalTicks) / 100.0f)),
      r.totalBits);

  const std::vector<std::uint8_t> file = run.recordsFile();
  const std::size_t start = static_cast<std::size_t>(r.slot - 1) * 128;
  ASSERT_EQ(file.size(), start + 128);
  for (std::size_t i = 0; i < start; ++i) ASSERT_EQ(file[i], 0) << "byte " << i;

  EXPECT_EQ(std::string(file.begin() + static_cast<std::ptrdiff_t>(start),
                        file.begin() + static_cast<std::ptrdiff_t>(start + 20)),
            r.paddedName);
  // Course 1-3: the new best on its course, the other two still 1000.0. Course 4 writes
  // nothing: the record is still the one of the registration.
  const std::array<std::uint64_t, 3> times = {
      r.course == 1 ? r.totalBits : kThousandBits,
      r.course == 2 ? r.totalBits : kThousandBits,
      r.course == 3 ? r.totalBits : kThousandBits,
  };
  for (std::size_t t = 0; t < 3; ++t) {
    const auto expected = littleEndian(times[t]);
    for (std::size_t b = 0; b < 8; ++b) {
      EXPECT_EQ(file[start + 20 + 8 * t + b], expected[b]) << "time " << t + 1 << " byte " << b;
    }
  }
}

TEST_P(GoldenRaceTest, KeyAfterResultsRestartsWithAFreshState) {
  const GoldenRace& r = race();
  const auto dump = run.json("again");
  EXPECT_EQ(dump["screen"], "select");
  const auto& state = dump["state"];

  // The title table of the select screen has run: it leaves slotNo at 10 and record 9 in
  // rowName and the three best times. Record 9 is DAVE's on course 4, never written otherwise.
  const bool nineIsUsed = r.slot == 9;
  const double nineTime = nineIsUsed ? 1000.0 : 0.0;
  const std::string nineName = nineIsUsed ? hexOf(r.paddedName) : std::string(40, '0');
  const std::vector<std::pair<const char*, double>> numbers = {
      {"Direction", 3},
      {"carX", 0},
      {"carY", 0},
      {"clockTicks", 0},
      {"gearCost", 0},
      {"frameDelay", 500},
      {"lineCrossings", 0},
      {"lapTicks", 0},
      {"lapSumTicks", 0},
      {"probeColour", 0},
      {"slotNo", 10},
      {"playerSlot", 0},
      {"courseNo", 0},
      {"bestTime1", nineTime},
      {"bestTime2", nineTime},
      {"bestTime3", nineTime},
      {"totalSeconds", 0},
  };
  for (const auto& [field, value] : numbers) EXPECT_EQ(state[field], value) << field;
  EXPECT_EQ(dump["stateBytes"]["keyPressed"], "");
  EXPECT_EQ(dump["stateBytes"]["currentName"], "");
  EXPECT_EQ(dump["stateBytes"]["rowName"], nineName);
  // The numbers above and the three strings are every field of the game state.
  EXPECT_EQ(state.size(), numbers.size() + 3);

  // The driver's row of the title table lists the stored best in "########.##": the total's
  // "#####.##" with three more blanks in front.
  std::array<std::string, 3> times = {"    1000.00", "    1000.00", "    1000.00"};
  if (r.timed()) times[static_cast<std::size_t>(r.course - 1)] = "   " + std::string(r.totalField);
  EXPECT_EQ(row(run.textLines("again"), 6 + r.slot), screenRow({{5, " " + std::to_string(r.slot)},
                                                                {15, r.paddedName},
                                                                {35, times[0]},
                                                                {46, times[1]},
                                                                {57, times[2]}}));
}

INSTANTIATE_TEST_SUITE_P(EveryCourse, GoldenRaceTest, ::testing::ValuesIn(kRaces),
                         [](const auto& played) {
                           return "Course" + std::to_string(played.param.course);
                         });

}  // namespace
}  // namespace lapo
