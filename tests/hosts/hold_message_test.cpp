// A message the program ends on stays up until a key, with the hint that any key ends the game
// under it, inside the screen's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "overlays/notice_box.h"
#include "toolkit/toolkit_host.h"

namespace lapo {
namespace {

constexpr int kHintRow = 25;

class MessageWatcher : public ToolkitHost {
 public:
  std::vector<std::uint32_t> shown;
  int presents = 0;
  void beep() override {}

 private:
  void pump() override {}
  // The player reads the message, then presses a key.
  void waitForEvents(int /*millis*/) override { input().keys().push("x"); }
  void sleepUntil(std::optional<Clock::time_point> /*deadline*/) override {}
  void show(PictureView rgb, const ComposedRows& /*rows*/, bool /*whole*/) override {
    shown.assign(rgb.begin(), rgb.end());
    ++presents;
  }
  void modeChanged(InputMode /*mode*/, const TextLayer& /*text*/) override {}
};

// How many pixels of a text row show the notices' ink, and whether any stands in column 1.
std::pair<int, bool> inkOnRow(const std::vector<std::uint32_t>& picture, int row) {
  int ink = 0;
  bool firstColumn = false;
  for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (picture[static_cast<std::size_t>(y * kScreenWidth + x)] != kNoticeInk) continue;
      ++ink;
      firstColumn = firstColumn || x < kCellWidth;
    }
  }
  return {ink, firstColumn};
}

TEST(HoldMessage, ShowsThatAnyKeyEndsTheGameUntilTheKeyComes) {
  Machine machine;
  MessageWatcher watcher;
  watcher.holdMessage(machine);
  ASSERT_GE(watcher.presents, 1);
  const auto [ink, firstColumn] = inkOnRow(watcher.shown, kHintRow);
  EXPECT_GT(ink, 0);
  EXPECT_FALSE(firstColumn);
  EXPECT_EQ(inkOnRow(watcher.shown, kHintRow - 1).first, 0);  // the message's row is left alone
}

}  // namespace
}  // namespace lapo
