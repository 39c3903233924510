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
  host.keys = {"T", "x", "\x08", "\x93\x6f", "\x08", "a", "\x1b", "\x09", "r", "\r"};
  ScreenServices screen(host);
  screen.locate(21, 5);
  EXPECT_EQ(screen.inputLine("New name = "), "Tar");
  EXPECT_EQ(rowText(screen, 21, 5, 15), "New name = Tar ");
  EXPECT_EQ(screen.machine().text.row(), 22);
  EXPECT_EQ(screen.machine().text.column(), 1);
  EXPECT_EQ(screen.machine().polls, 0);  // typing a line is not polling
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
