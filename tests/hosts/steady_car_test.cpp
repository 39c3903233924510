// The car a player watches in a race: every picture the host shows has it whole, unless the
// player asked for the old machine's flicker.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "app/run_game.h"
#include "machine/exits.h"
#include "support/files.h"
#include "toolkit/toolkit_host.h"

namespace lapo {
namespace {

using testing::ScratchDir;

constexpr int kRacePresents = 300;
constexpr std::uint32_t kCarRed = 0x00FF0000;  // colour 2, the car's body
// The red bar beside the start line, the only other red of the course.
constexpr int kBarLeft = 175, kBarRight = 177, kBarTop = 21, kBarBottom = 61;
constexpr int kCourseBottom = 256;  // the text under the course is left out
// What else is red there with no car on the course: the arrows' text. The car's body adds 26
// pixels, fewer where it crosses the bar or the text.
constexpr int kCourseRed = 48;

int carRedShown(PictureView rgb) {
  int red = 0;
  for (int y = 0; y < kCourseBottom; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool bar = x >= kBarLeft && x <= kBarRight && y >= kBarTop && y <= kBarBottom;
      if (!bar && rgb[static_cast<std::size_t>(y * kScreenWidth + x)] == kCarRed) ++red;
    }
  }
  return red;
}

// A host that runs flat out: player 1 on the practice course in Top gear, then counts the
// presents of the race in which the car's body shows.
class RaceWatcher : public ToolkitHost {
 public:
  int racePresents = 0;
  int withCar = 0;

  void beep() override {}
  // Each key comes when the game asks for one, as a script's would.
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override {
    if (input().keys().empty() && !keys_.empty()) {
      input().keys().push(keys_.front());
      keys_.pop_front();
    }
    return ToolkitHost::nextKey(mode, machine);
  }

 private:
  void pump() override {}
  void waitForEvents(int /*millis*/) override {}
  void sleepUntil(std::optional<Clock::time_point> /*deadline*/) override {}
  void show(PictureView rgb, const ComposedRows& /*rows*/, bool /*whole*/) override {
    if (!keys_.empty() || !input().keys().empty()) return;  // not racing yet
    ++racePresents;
    if (carRedShown(rgb) > kCourseRed) ++withCar;
    if (racePresents == kRacePresents) throw QuitRequest{};
  }
  void modeChanged(InputMode /*mode*/, const TextLayer& /*text*/) override {}

  std::deque<std::string> keys_{"1", "4", "s", "g"};
};

TEST(SteadyCar, EveryPresentOfARaceShowsTheCar) {
  ScratchDir dir;
  RaceWatcher watcher;
  runGame(watcher, {}, {}, RunSettings{false, dir.path() / "lapo.dat"});
  ASSERT_EQ(watcher.racePresents, kRacePresents);
  EXPECT_EQ(watcher.withCar, kRacePresents);
}

TEST(SteadyCar, FlickerShowsTheCarHalfDrawnAsTheOldMachineDid) {
  ScratchDir dir;
  RaceWatcher watcher;
  watcher.setFlicker(true);
  runGame(watcher, {}, {}, RunSettings{false, dir.path() / "lapo.dat"});
  ASSERT_EQ(watcher.racePresents, kRacePresents);
  EXPECT_LT(watcher.withCar, kRacePresents);
}

}  // namespace
}  // namespace lapo
