// The title table, player select and registration, run through the real program: what each
// screen shows, which keys lead where, and what a registration leaves in "lapo.dat".
#include "roster/roster_screens.h"

#include <bit>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless.h"
#include "support/records_bytes.h"

namespace lapo {
namespace {

using testing::HeadlessRun;
using testing::readFile;
using testing::runHeadless;
using testing::ScratchDir;
using Bytes = std::vector<std::uint8_t>;

// Times as the bit patterns of their doubles.
constexpr std::uint64_t kThousandBits = 0x408F400000000000;  // 1000.0
constexpr std::uint64_t kTwelveAndAHalfBits = 0x4029000000000000;
constexpr std::uint64_t kThirtyThreeAndAQuarterBits = 0x4040A00000000000;
constexpr std::uint64_t kNinetyNineBits = 0x4058C00000000000;

const std::string kZeroTime = "       0.00";
const std::string kThousandTime = "    1000.00";

// One 128-byte record, its times given as the bit patterns of their doubles.
Bytes record(std::string_view name, std::uint64_t t1, std::uint64_t t2, std::uint64_t t3) {
  const std::string bytes = testing::recordBytes(
      name, std::bit_cast<double>(t1), std::bit_cast<double>(t2), std::bit_cast<double>(t3));
  return Bytes(bytes.begin(), bytes.end());
}

Bytes registered(std::string_view name20) {
  return record(name20, kThousandBits, kThousandBits, kThousandBits);
}

void makeRecordsFile(const std::filesystem::path& dir, const std::vector<Bytes>& records) {
  std::ofstream out(dir / "lapo.dat", std::ios::binary);
  for (const Bytes& r : records) {
    out.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
  }
}

Bytes recordOf(const HeadlessRun& run, int n) {
  const Bytes file = run.recordsFile();
  const auto from = static_cast<std::size_t>(n - 1) * 128;
  if (file.size() < from + 128) return {};
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(from),
               file.begin() + static_cast<std::ptrdiff_t>(from + 128));
}

// A name as the table lists it: followed by blanks up to 20 columns.
std::string padded(const std::string& name) {
  return name + std::string(20 - name.size(), ' ');
}

std::string hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += kHex[static_cast<std::uint8_t>(c) >> 4];
    out += kHex[static_cast<std::uint8_t>(c) & 0x0F];
  }
  return out;
}

// A table row of one-column characters, checked column by column: the slot number in columns
// 5-7, blanks to column 14, the name in 15-34, the times in 35-45, 46-56 and 57-67.
void expectRow(const std::string& line, int slot, const std::string& name, const std::string& t1,
               const std::string& t2, const std::string& t3) {
  ASSERT_EQ(line.size(), 80u) << line;
  EXPECT_EQ(line.substr(0, 4), "    ") << line;
  EXPECT_EQ(line.substr(4, 3), " " + std::to_string(slot) + " ") << line;
  EXPECT_EQ(line.substr(7, 7), std::string(7, ' ')) << line;
  EXPECT_EQ(line.substr(14, 20), name) << line;
  EXPECT_EQ(line.substr(34, 11), t1) << line;
  EXPECT_EQ(line.substr(45, 11), t2) << line;
  EXPECT_EQ(line.substr(56, 11), t3) << line;
  EXPECT_EQ(line.substr(67), std::string(13, ' ')) << line;
}

// Rows 7-15 of a dump list the slots; the other rows of the table are checked elsewhere.
void expectEmptyTable(const std::vector<std::string>& lines) {
  ASSERT_EQ(lines.size(), 25u);
  for (int slot = 1; slot <= 9; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    expectRow(lines[static_cast<std::size_t>(5 + slot)], slot, std::string(20, ' '), kZeroTime,
              kZeroTime, kZeroTime);
  }
}

TEST(TitleTable, WithNoFileListsNineEmptySlotsAndCreatesTheFileEmpty) {
  ScratchDir dir;
  const HeadlessRun run = runHeadless("dump:select\nidle:5\ndump:later\nkey:q\n", dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  const std::string golden = std::string(LAPO_TEST_DATA) + "/roster/select_empty";
  EXPECT_EQ(run.text("select"), readFile(golden + ".txt"));
  EXPECT_EQ(run.colours("select"), readFile(golden + ".colours.txt"));
  expectEmptyTable(run.textLines("select"));
  EXPECT_EQ(run.text("later"), run.text("select")) << "nothing is printed while it polls";

  const auto json = run.json("select");
  EXPECT_EQ(json["screen"], "select");
  EXPECT_EQ(json["recordsFileOpen"], false) << "player select closes the file at once";
  EXPECT_EQ(json["state"]["slotNo"], 10) << "the table counts its rows in slotNo";
  EXPECT_EQ(json["stateBytes"]["rowName"], std::string(40, '0')) << "record 9's name";
  EXPECT_EQ(json["state"]["bestTime3"], 0);
  EXPECT_EQ(json["textColour"], 7);

  ASSERT_TRUE(run.recordsFileExists());
  EXPECT_TRUE(run.recordsFile().empty());
}

TEST(SelectPlayer, ADigitChoosesThePlayerAndOtherKeysLeadToRegistration) {
  struct Case {
    const char* key;
    const char* screen;
  };
  const Case cases[] = {
      {"key:0", "register"},       {"key:Q", "register"},       {"key:a", "register"},
      {"key:{space}", "register"}, {"key:{enter}", "register"}, {"key:!", "register"},
      {"key:5", "course"},         {"key:1", "course"},         {"key:9", "course"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ScratchDir dir;
    const HeadlessRun run =
        runHeadless("idle:2\n" + std::string(c.key) + "\ndump:next\nkey:q\n", dir.path());
    ASSERT_EQ(run.status, 0) << run.stderrText;
    const auto json = run.json("next");
    EXPECT_EQ(json["screen"], c.screen);
    if (std::string(c.screen) == "course") {
      // The course select copies the slot before its own table counts slotNo up to 10.
      EXPECT_EQ(json["state"]["playerSlot"], c.key[4] - '0');
      EXPECT_EQ(json["state"]["slotNo"], 10);
    }
  }
}

TEST(SelectPlayer, LowerCaseQQuits) {
  ScratchDir dir;
  const HeadlessRun run = runHeadless("key:q\ndump:never\n", dir.path());
  EXPECT_EQ(run.status, 0) << run.stderrText;
  const auto end = run.json("end");
  EXPECT_EQ(end["screen"], "quit");
  EXPECT_EQ(end["recordsFileOpen"], false);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "never.json"));
}

TEST(RegisterPlayer, OnlyADigitOrQActsAndTheDigitIsNotShown) {
  ScratchDir dir;
  const HeadlessRun run = runHeadless(
      "key:0\ndump:register\nkey:0\nkey:a\nkey:Q\nkey:{enter}\nidle:3\ndump:still\n"
      "key:7\ndump:entry\nline:Nana\ndump:back\nkey:q\n",
      dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  const auto lines = run.textLines("register");
  expectEmptyTable(lines);
  EXPECT_EQ(lines[18], "    登録  NO = " + std::string(65, ' '));
  EXPECT_EQ(lines[20], std::string(80, ' ')) << "no prompt before the slot digit";
  EXPECT_EQ(run.text("still"), run.text("register")) << "\"0\", letters and Q do nothing";
  EXPECT_EQ(run.json("still")["screen"], "register");
  EXPECT_EQ(run.json("register")["recordsFileOpen"], true);

  const auto entry = run.json("entry");
  EXPECT_EQ(entry["state"]["slotNo"], 7);
  const auto entryLines = run.textLines("entry");
  EXPECT_EQ(entryLines[18], lines[18]) << "the digit is not echoed";
  EXPECT_EQ(entryLines[20], "    New name = " + std::string(65, ' '));
  EXPECT_EQ(entry["cursor"]["row"], 21);
  EXPECT_EQ(entry["cursor"]["column"], 16);

  const auto back = run.json("back");
  EXPECT_EQ(back["screen"], "select") << "a registration leads back to player select";
  EXPECT_EQ(back["recordsFileOpen"], false);
  expectRow(run.textLines("back")[12], 7, padded("Nana"), kThousandTime, kThousandTime,
            kThousandTime);
  EXPECT_EQ(run.recordsFile().size(), 7u * 128);
  EXPECT_EQ(recordOf(run, 7), registered("Nana"));
}

TEST(RegisterPlayer, TheNameIsTakenByTheEntryRulesAndStoredIn20Bytes) {
  struct Case {
    const char* typed;    // UTF-8, as the script types it
    std::string current;  // currentName, Shift-JIS
    std::string stored;   // the name bytes before the spaces that fill it up to 20
  };
  const Case cases[] = {
      {"  Taro  ", "Taro", "Taro"},
      {"\"  Taro  \"", "  Taro  ", "  Taro  "},
      {"", "", ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
      {"\xE3\x80\x80Taro\xE3\x80\x80", "Taro", "Taro"},  // full-width spaces around
      {"\"a,b\"", "a,b", "a,b"},
      {"\t\tTaro\tJr \t", "Taro\tJr \t", "Taro\tJr \t"},  // leading tabs skipped, others kept
      {"\t\"\tTaro\"\t", "\tTaro", "\tTaro"},             // a tab inside quotes is the name's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScratchDir dir;
    const HeadlessRun run = runHeadless(
        "key:0\nkey:3\nline:" + std::string(c.typed) + "\ndump:table\nkey:q\n", dir.path());
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(run.json("table")["stateBytes"]["currentName"], hex(c.current));
    EXPECT_EQ(run.recordsFile().size(), 3u * 128);
    EXPECT_EQ(recordOf(run, 3), registered(c.stored));
    EXPECT_EQ(recordOf(run, 1), Bytes(128, 0));
    const auto lines = run.textLines("table");
    expectRow(lines[8], 3, padded(c.stored), kThousandTime, kThousandTime, kThousandTime);
  }
}

TEST(RegisterPlayer, ARefusedEntryIsToldAndAskedForAgain) {
  ScratchDir dir;
  const HeadlessRun run = runHeadless(
      "key:0\nkey:2\nline:a,b\ndump:once\nline:\"Taro\" x\ndump:twice\nline:Hanako\n"
      "dump:table\nkey:q\n",
      dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  const std::string retry = "再入力してください" + std::string(62, ' ');  // 18 columns

  const auto once = run.textLines("once");
  EXPECT_EQ(once[20], "    New name = a,b" + std::string(62, ' '));
  EXPECT_EQ(once[21], retry);
  EXPECT_EQ(once[22], "New name = " + std::string(69, ' '));
  EXPECT_EQ(run.json("once")["cursor"]["column"], 12);
  EXPECT_EQ(run.json("once")["recordsFileOpen"], true);

  const auto twice = run.textLines("twice");
  EXPECT_EQ(twice[22], "New name = \"Taro\" x" + std::string(61, ' '));
  EXPECT_EQ(twice[23], retry);
  EXPECT_EQ(twice[24], "New name = " + std::string(69, ' '));
  EXPECT_EQ(run.json("twice")["stateBytes"]["currentName"], "") << "nothing taken yet";

  EXPECT_EQ(recordOf(run, 2), registered("Hanako"));
  expectRow(run.textLines("table")[7], 2, padded("Hanako"), kThousandTime, kThousandTime,
            kThousandTime);
}

TEST(RegisterPlayer, NothingIsWrittenWhileTheEntryIsRefused) {
  ScratchDir dir;
  const HeadlessRun run = runHeadless("key:0\nkey:2\nline:a,b\n", dir.path());
  EXPECT_EQ(run.status, 4) << "the script ran out at the second line";
  EXPECT_TRUE(run.recordsFile().empty());
}

TEST(RegisterPlayer, ReRegisteringASlotReplacesTheNameAndResetsTheTimes) {
  ScratchDir dir;
  const Bytes fifth = record("Goro", kNinetyNineBits, 0, kTwelveAndAHalfBits);
  const Bytes sixth =
      record("Old", kTwelveAndAHalfBits, kThirtyThreeAndAQuarterBits, kNinetyNineBits);
  makeRecordsFile(dir.path(),
                  {Bytes(128, 0), Bytes(128, 0), Bytes(128, 0), Bytes(128, 0), fifth, sixth});
  const HeadlessRun run =
      runHeadless("dump:before\nkey:0\nkey:6\nline:New\ndump:after\nkey:q\n", dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  const auto before = run.textLines("before");
  expectRow(before[10], 5, padded("Goro"), "      99.00", kZeroTime, "      12.50");
  expectRow(before[11], 6, padded("Old"), "      12.50", "      33.25", "      99.00");
  EXPECT_EQ(recordOf(run, 6), registered("New"));
  EXPECT_EQ(recordOf(run, 5), fifth) << "the other records stay byte for byte";
  EXPECT_EQ(run.recordsFile().size(), 6u * 128);
  expectRow(run.textLines("after")[11], 6, padded("New"), kThousandTime, kThousandTime,
            kThousandTime);
}

TEST(RegisterPlayer, QuitLeavesTheFileOpenUntilTheProgramEnds) {
  ScratchDir dir;
  const HeadlessRun run = runHeadless(
      "key:0\nkey:5\ndump:entry\nline:Go\ndump:select\n"
      "key:0\ndump:register\nkey:q\n",
      dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.json("entry")["recordsFileOpen"], true);
  EXPECT_EQ(run.json("select")["recordsFileOpen"], false) << "closed after the write";
  EXPECT_EQ(run.json("register")["recordsFileOpen"], true);
  expectRow(run.textLines("register")[10], 5, padded("Go"), kThousandTime, kThousandTime,
            kThousandTime);
  const auto end = run.json("end");
  EXPECT_EQ(end["screen"], "quit");
  EXPECT_EQ(end["recordsFileOpen"], false);
  EXPECT_EQ(recordOf(run, 5), registered("Go"));
}

// Names are listed as their bytes, whatever they hold, and every row keeps its columns.
TEST(TitleTable, ShiftJisNamesKeepTheirColumns) {
  ScratchDir dir;
  const std::string kanji = "\x8E\x52\x93\x63\x91\xBE\x98\x59";  // 山田太郎
  const std::string katakana = "\xC0\xDB\xB3";                   // ﾀﾛｳ, half-width
  const std::string splitAt20 = std::string(19, 'A') + "\x88";   // 亜 (88 9F) cut after 88
  const std::string notShiftJis(
      "\x80\xA0\xFD\xFE\xFF\x81\x20\x85\x40"
      "B\0\0\0\0\0\0\0\0\0\0",
      20);
  const std::string trailTraps = "\x95\x5C\x83\x40\x81\x40X";  // 表, ァ, a full-width space
  makeRecordsFile(dir.path(), {registered(kanji), registered(katakana), registered(splitAt20),
                               record(notShiftJis, 0, 0, 0), registered(trailTraps)});
  const HeadlessRun run = runHeadless("dump:table\nkey:q\n", dir.path());
  ASSERT_EQ(run.status, 0) << run.stderrText;

  const std::string times = kThousandTime + kThousandTime + kThousandTime + std::string(13, ' ');
  const std::string zeros = kZeroTime + kZeroTime + kZeroTime + std::string(13, ' ');
  const auto lines = run.textLines("table");
  const std::string zone = "       ";  // columns 8-14
  EXPECT_EQ(lines[6], "     1 " + zone + "山田太郎" + std::string(12, ' ') + times);
  EXPECT_EQ(lines[7], "     2 " + zone + "ﾀﾛｳ" + std::string(17, ' ') + times);
  EXPECT_EQ(lines[8], "     3 " + zone + std::string(19, 'A') + "\xEF\xBF\xBD" + times)
      << "the lone first byte shows as one undecodable cell";
  EXPECT_EQ(lines[10], "     5 " + zone + "表ァ　X" + std::string(13, ' ') + times);
  EXPECT_TRUE(lines[9].starts_with("     4        ")) << lines[9];
  EXPECT_TRUE(lines[9].ends_with(zeros)) << lines[9];

  // Column by column: a cell of a name shows in the colour grid, a blank or zero byte does not,
  // and every row's times stand in columns 35-67.
  std::vector<std::string> grid;
  std::istringstream in(run.colours("table"));
  for (std::string line; std::getline(in, line);) grid.push_back(line);
  ASSERT_EQ(grid.size(), 25u);
  const std::string thousandCells = "....7777777....7777777....7777777.............";
  const std::string zeroCells = ".......7777.......7777.......7777.............";
  const std::string nameCells[] = {
      std::string(8, '7') + std::string(12, '.'),
      std::string(3, '7') + std::string(17, '.'),
      std::string(20, '7'),
      "77777"
      "7"
      "."
      "77"
      "7" +
          std::string(10, '.'),  // 80 A0 FD FE FF, 81, 20, 85 40, B
      "77"
      "77"
      "77"
      "7" +
          std::string(13, '.'),  // 表, ァ, full-width space, X
  };
  for (int slot = 1; slot <= 5; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const std::string& row = grid[static_cast<std::size_t>(5 + slot)];
    ASSERT_EQ(row.size(), 80u);
    EXPECT_EQ(row.substr(0, 14), ".....7........");
    EXPECT_EQ(row.substr(14, 20), nameCells[slot - 1]);
    EXPECT_EQ(row.substr(34), slot == 4 ? zeroCells : thousandCells);
  }
}

}  // namespace
}  // namespace lapo
