// ScreenServices: the modelled clock, display frames, the key poll and the line input.
#include "machine/screen_services.h"

#include <gtest/gtest.h>

#include "support/fake_host.h"

namespace lapo {
namespace {

using testing::FakeHost;

std::string rowText(const ScreenServices& screen, int row, int from, int count) {
  std::string bytes;
  for (int column = from; column < from + count; ++column) {
    bytes += static_cast<char>(screen.machine().text.cell(row, column).byte);
  }
  return bytes;
}

TEST(ScreenServices, BusyWaitCostsItsIterationsAndGivesTheDueFrames) {
  FakeHost host;
  ScreenServices screen(host);
  screen.busyWait(15000);
  const std::int64_t expected = 15000 * kOldMachineCosts.iteration;
  EXPECT_EQ(screen.machine().clock.nanos(), expected);
  EXPECT_EQ(host.frames, expected * 60 / kNanosPerSecond);
  screen.busyWait(0);
  EXPECT_EQ(screen.machine().clock.nanos(), expected);
}

TEST(ScreenServices, EveryServiceCostsTime) {
  FakeHost host;
  ScreenServices screen(host);
  std::int64_t before = 0;
  auto costs = [&] {
    const std::int64_t now = screen.machine().clock.nanos();
    const std::int64_t cost = now - before;
    before = now;
    return cost;
  };
  screen.setPixel(1, 1, 3);
  EXPECT_EQ(costs(), kOldMachineCosts.setPixel);
  screen.readPixel(1, 1);
  EXPECT_EQ(costs(), kOldMachineCosts.readPixel);
  screen.drawImage(0, 0, Image(1, 1, {1}));
  EXPECT_EQ(costs(), kOldMachineCosts.imageDraw);
  screen.print("abc");
  EXPECT_EQ(costs(), kOldMachineCosts.printCall + 3 * kOldMachineCosts.printCell);
  screen.pollKey();
  EXPECT_EQ(costs(), kOldMachineCosts.poll);
}

TEST(ScreenServices, PollReturnsKeysOrNothingAndCountsPolls) {
  FakeHost host;
  host.keys = {"", "q", "", "\x93\x6f"};
  ScreenServices screen(host);
  EXPECT_EQ(screen.pollKey(), "");
  EXPECT_EQ(screen.pollKey(), "q");
  EXPECT_EQ(screen.pollKey(), "");
  EXPECT_EQ(screen.pollKey(), "\x93\x6f");
  EXPECT_EQ(screen.pollKey(), "");
  EXPECT_EQ(screen.machine().polls, 5);
}

TEST(ScreenServices, InputLineEchoesEditsAndEndsTheLine) {
  FakeHost host;
  host.keys = {"T", "x", "\x08", "\x93\x6f", "\x08", "a", "\x1b", "\x01", "r", "\r"};
  ScreenServices screen(host);
  screen.locate(21, 5);
  EXPECT_EQ(screen.inputLine("New name = "), "Tar");
  EXPECT_EQ(rowText(screen, 21, 5, 15), "New name = Tar ");
  EXPECT_EQ(screen.machine().text.row(), 22);
  EXPECT_EQ(screen.machine().text.column(), 1);
  EXPECT_EQ(screen.machine().polls, 0);  // typing a line is not polling
}

// Tab is a character of the line, echoed as blanks up to the next tab stop of eight columns.
TEST(ScreenServices, InputLineKeepsTabsAndEchoesThemToTheNextTabStop) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::string line;
    std::string row;  // columns 1-20 of the row typed on
  };
  const std::vector<Case> cases = {
      {"leading tab", {"\t", "A"}, "\tA", "        A           "},
      {"inner tab", {"A", "B", "\t", "C"}, "AB\tC", "AB      C           "},
      {"tab at a stop",
       {"A", "B", "C", "D", "E", "F", "G", "H", "\t", "I"},
       "ABCDEFGH\tI",
       "ABCDEFGH        I   "},
      {"tab taken back", {"A", "\t", "\x08", "B"}, "AB", "AB                  "},
      {"two tabs, one taken back", {"\t", "\t", "\x08", "C"}, "\tC", "        C           "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    host.keys.assign(c.keys.begin(), c.keys.end());
    host.keys.push_back("\r");
    ScreenServices screen(host);
    screen.locate(3, 1);
    EXPECT_EQ(screen.inputLine(""), c.line);
    EXPECT_EQ(rowText(screen, 3, 1, 20), c.row);
  }
}

// The codes of keys that type no character (Delete, the arrows, Home, Insert, Escape) never
// enter the line, from whichever host they come; they leave the screen as it was.
TEST(ScreenServices, InputLineTakesNoControlCodes) {
  FakeHost host;
  host.keys = {"A",    "\x7f", "\x1c", "\x1d", "\x1e", "\x1f",
               "\x0b", "\x12", "\x1b", "\x01", "B",    "\r"};
  ScreenServices screen(host);
  screen.locate(3, 1);
  EXPECT_EQ(screen.inputLine(""), "AB");
  EXPECT_EQ(rowText(screen, 3, 1, 4), "AB  ");
}

// A two-byte character that does not fit at column 80 goes to the next row; Backspace takes back
// the cell it skipped as well, so what it removes from the line goes from the screen too and the
// next character lands where the removed one stood.
TEST(ScreenServices, InputLineBackspaceErasesOverTheRightEdge) {
  struct Case {
    const char* what;
    int row;                        // the row the line starts on, at column 1
    int shown;                      // the row its first 80 cells stand on at the end
    std::vector<std::string> keys;  // typed after 79 one-byte characters
    std::string line;               // the line's last bytes
    std::string edge;               // columns 78-80 of the first row, then 1-3 of the next
  };
  const std::string kanji = "\x93\x6f";
  const std::vector<Case> cases = {
      {"wrapped, then both taken back", 3, 3, {kanji, "\x08", "\x08", "Z"}, "xZ", "xZ    "},
      {"wrapped, taken back, retyped", 3, 3, {kanji, "\x08", "Y"}, "xxY", "xxY   "},
      {"wrapped and kept", 3, 3, {kanji, "W"}, "xx" + kanji + "W", "xx " + kanji + "W"},
      {"on row 25, the layer scrolls", 25, 24, {kanji, "\x08", "\x08", "Z"}, "xZ", "xZ    "},
      {"at 80 one-byte, the next row", 3, 3, {"V", "U", "\x08", "\x08", "T"}, "xxT", "xxT   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    for (int i = 0; i < 79; ++i) host.keys.push_back("x");
    host.keys.insert(host.keys.end(), c.keys.begin(), c.keys.end());
    host.keys.push_back("\r");
    ScreenServices screen(host);
    screen.locate(c.row, 1);
    const std::string line = screen.inputLine("");
    EXPECT_EQ(line.substr(79 - 2), c.line);
    EXPECT_EQ(rowText(screen, c.shown, 78, 3) + rowText(screen, c.shown + 1, 1, 3), c.edge);
  }
}

TEST(ScreenServices, InputLineTakesAtMost255Bytes) {
  FakeHost host;
  for (int i = 0; i < 300; ++i) host.keys.push_back("z");
  host.keys.push_back("\r");
  ScreenServices screen(host);
  EXPECT_EQ(screen.inputLine(""), std::string(255, 'z'));
}

TEST(ScreenServices, NumbersPrintWithTheirEndings) {
  FakeHost host;
  ScreenServices screen(host);
  screen.locate(7, 5);
  screen.printNumber(1.0f, Ending::kNextZone);
  EXPECT_EQ(rowText(screen, 7, 5, 3), " 1 ");
  EXPECT_EQ(screen.machine().text.column(), 15);
  screen.printField("####.##", 9.99f, Ending::kLineEnd);
  EXPECT_EQ(rowText(screen, 7, 15, 7), "   9.99");
  EXPECT_EQ(screen.machine().text.row(), 8);
}

TEST(ScreenServices, ClearScreenClearsBothLayers) {
  FakeHost host;
  ScreenServices screen(host);
  screen.filledBox(0, 0, 10, 10, 6);
  screen.locate(3, 3);
  screen.print("x");
  screen.clearText();
  EXPECT_EQ(screen.readPixel(5, 5), 6);  // clearing the text leaves the graphics
  screen.clearScreen();
  EXPECT_EQ(screen.readPixel(5, 5), 0);
  EXPECT_EQ(screen.machine().text.cell(3, 3).byte, ' ');
}

TEST(ScreenServices, BeepIsCountedAndHeard) {
  FakeHost host;
  ScreenServices screen(host);
  screen.beep();
  screen.beep();
  EXPECT_EQ(host.beeps, 2);
  EXPECT_EQ(screen.machine().beeps, 2);
}

}  // namespace
}  // namespace lapo
