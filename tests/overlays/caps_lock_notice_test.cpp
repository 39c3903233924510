// "Caps Lock is on" over the bottom row for two seconds when a letter the screen reads comes in
// upper case with Caps Lock on, and not for a letter the screen does not read, for one that is
// upper case only by Shift, nor in the name entry, where upper case is what the player types.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "app/run_game.h"
#include "machine/exits.h"
#include "overlays/caps_lock_notice.h"
#include "support/caps_lock_shown.h"
#include "support/files.h"
#include "toolkit/toolkit_host.h"

namespace lapo {
namespace {

using std::chrono::milliseconds;
using testing::capsLockNoticeShown;
using testing::ScratchDir;

constexpr milliseconds kWatched{3000};
constexpr auto kDisplayFrame = std::chrono::microseconds(16667);

KeyPress letter(char character, int modifiers = 0) {
  return {KeyName::kCharacter, character, modifiers, false};
}

// Types `keys` one at a time as the game asks for them, then `tested` (with `text`, as a
// window's text event, while a line is typed), and watches three seconds of the host's clock,
// which goes on a display frame at each frame and by the wait at each wait for a key.
class CapsLockPlayer : public ToolkitHost {
 public:
  struct Sample {
    milliseconds since;
    bool notice;
  };

  CapsLockPlayer(std::deque<char> keys, KeyPress tested, std::string text)
      : keys_(std::move(keys)), tested_(tested), text_(std::move(text)) {}

  std::vector<Sample> samples;  // after the tested key, one at each frame or wait
  std::uint64_t changesAtKey = 0;
  std::uint64_t changesAtEnd = 0;

  void beep() override {}
  void displayFrame(const Machine& machine) override {
    now_ += kDisplayFrame;
    ToolkitHost::displayFrame(machine);
    sample(machine);
  }
  // Each key comes as the window's do, in the pump after the game asked for one.
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override {
    if (input().keys().empty() && !typed_) asked_ = true;
    machine_ = &machine;
    return ToolkitHost::nextKey(mode, machine);
  }

 private:
  void sample(const Machine& machine) {
    if (!typed_) return;
    const auto since = std::chrono::duration_cast<milliseconds>(now_ - typedAt_);
    samples.push_back({since, capsLockNoticeShown(shownPicture())});
    changesAtEnd = machine.changes;
    if (since > kWatched) throw QuitRequest{};
  }
  void pump() override {
    if (!std::exchange(asked_, false)) return;
    if (!keys_.empty()) {
      input().onKey(letter(keys_.front()));
      keys_.pop_front();
      return;
    }
    typed_ = true;
    typedAt_ = now_;
    changesAtKey = machine_->changes;
    input().onKey(tested_);
    if (input().mode() == InputMode::kLine) input().onText(text_);
  }
  void waitForEvents(int millis) override {
    now_ += milliseconds(millis);
    if (machine_ != nullptr) sample(*machine_);
  }
  void sleepUntil(std::optional<Clock::time_point> /*deadline*/) override {}
  void show(PictureView /*rgb*/, const ComposedRows& /*rows*/, bool /*whole*/) override {}
  void modeChanged(InputMode /*mode*/, const TextLayer& /*text*/) override {}
  Clock::time_point now() const override { return now_; }

  std::deque<char> keys_;
  KeyPress tested_;
  std::string text_;
  bool asked_ = false;
  bool typed_ = false;
  Clock::time_point now_{};
  Clock::time_point typedAt_{};
  const Machine* machine_ = nullptr;
};

TEST(CapsLockNotice, ShowsForTwoSecondsWhenALetterTheScreenReadsCameInUpperCase) {
  struct Case {
    const char* what;
    std::deque<char> keys;
    KeyPress tested;
    std::string text;  // typed as text in the name entry
    bool notice;
  };
  const Case cases[] = {
      {"S on the drive screen", {'1', '4'}, letter('S', kCapsLockOn), "", true},
      {"G in the race", {'1', '4', 's'}, letter('G', kCapsLockOn), "", true},
      {"Q on player select", {}, letter('Q', kCapsLockOn), "", true},
      {"S by Shift", {'1', '4'}, letter('S', kShiftHeld), "", false},
      {"X, which the race does not read", {'1', '4', 's'}, letter('X', kCapsLockOn), "", false},
      {"s with Caps Lock and Shift", {'1', '4'}, letter('s', kCapsLockOn | kShiftHeld), "", false},
      {"S in the name entry", {'0', '1'}, letter('S', kCapsLockOn), "S", false},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    CapsLockPlayer player(c.keys, c.tested, c.text);
    runGame(player, {}, {}, RunSettings{false, dir.path() / "lapo.dat"});
    ASSERT_FALSE(player.samples.empty()) << c.what;
    EXPECT_GT(player.samples.back().since, kWatched) << c.what;
    for (const CapsLockPlayer::Sample& sample : player.samples) {
      const bool expected = c.notice && sample.since > milliseconds(100) &&
                            sample.since < kCapsLockNoticeShown - milliseconds(100);
      const bool gone = sample.since > kCapsLockNoticeShown + milliseconds(100);
      const std::string at = std::string(c.what) + " at " + std::to_string(sample.since.count());
      if (expected) {
        EXPECT_TRUE(sample.notice) << at;
      } else if (gone || !c.notice) {
        EXPECT_FALSE(sample.notice) << at;
      }
    }
  }
}

// The key itself does what it always did: an upper-case "S" on the drive screen starts no race,
// and the screen stands as it was.
TEST(CapsLockNotice, TheKeyStillDoesNothing) {
  ScratchDir dir;
  CapsLockPlayer player({'1', '4'}, letter('S', kCapsLockOn), "");
  runGame(player, {}, {}, RunSettings{false, dir.path() / "lapo.dat"});
  EXPECT_EQ(player.changesAtEnd, player.changesAtKey);
}

}  // namespace
}  // namespace lapo
