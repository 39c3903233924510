// A gamepad's buttons and stick to keys for the game and moves of the chooser.
#include "toolkit/gamepad_keys.h"

#include <limits>
#include <string>

namespace lapo {

namespace {

// The stick counts as pushed past the first value and as let go below the second, so that a
// stick resting near the edge does not flicker between the two.
constexpr int kStickPushed = 16000;
constexpr int kStickReleased = 8000;

void push(KeyBuffer& keys, char key) {
  keys.push(std::string(1, key));
}

}  // namespace

void GamepadKeys::press(PadButton which, std::uint64_t nowMillis, KeyBuffer& keys, bool live) {
  held_.set(static_cast<std::size_t>(which));
  if (!live) {
    steerChanged(nowMillis, keys, false);
    return;
  }
  if (chooser_.shown()) {
    chooserButton(which, keys);
    return;
  }
  if (which == PadButton::kDpadUp || which == PadButton::kDpadDown) {
    chooser_.show();
    return;
  }
  // A steering button gives its key as it is held, as the stick does.
  if (bindings_.buttonSteers(which) == 0) {
    if (const auto key = bindings_.buttonKey(which)) push(keys, *key);
  }
  steerChanged(nowMillis, keys, live);
}

void GamepadKeys::release(PadButton which, std::uint64_t nowMillis, KeyBuffer& keys, bool live) {
  held_.reset(static_cast<std::size_t>(which));
  steerChanged(nowMillis, keys, live);
}

void GamepadKeys::moveStick(int value, std::uint64_t nowMillis, KeyBuffer& keys, bool live) {
  if (value <= -kStickPushed) stick_ = -1;
  if (value >= kStickPushed) stick_ = 1;
  if (value > -kStickReleased && value < kStickReleased) stick_ = 0;
  steerChanged(nowMillis, keys, live);
}

void GamepadKeys::letGo(std::uint64_t nowMillis, KeyBuffer& keys) {
  held_.reset();
  stick_ = 0;
  steerChanged(nowMillis, keys, false);
}

// The chooser's own buttons move its mark, send its digit or close it; a button of a control
// the menus read (the quit) still gives its key.
void GamepadKeys::chooserButton(PadButton which, KeyBuffer& keys) {
  const std::string& digits = bindings_.controls().chooserKeys;
  switch (which) {
    case PadButton::kDpadUp:
    case PadButton::kDpadRight:
      chooser_.step(1);
      break;
    case PadButton::kDpadDown:
    case PadButton::kDpadLeft:
      chooser_.step(-1);
      break;
    case PadButton::kA:
      if (static_cast<std::size_t>(chooser_.digit()) < digits.size()) {
        push(keys, digits[static_cast<std::size_t>(chooser_.digit())]);
      }
      chooser_.hide();
      break;
    case PadButton::kB:
      chooser_.hide();
      break;
    default:
      if (bindings_.buttonOnMenus(which)) {
        if (const auto key = bindings_.buttonKey(which)) push(keys, *key);
        chooser_.hide();
      }
      break;
  }
  // What the d-pad held while choosing does not steer afterwards.
  steer_ = steering();
  nextRepeat_ = std::numeric_limits<std::uint64_t>::max();
}

int GamepadKeys::steering() const {
  bool left = stick_ < 0;
  bool right = stick_ > 0;
  for (std::size_t at = 0; at < held_.size(); ++at) {
    if (!held_.test(at)) continue;
    const int steers = bindings_.buttonSteers(static_cast<PadButton>(at));
    left = left || steers < 0;
    right = right || steers > 0;
  }
  if (left == right) return 0;
  return left ? -1 : 1;
}

void GamepadKeys::pushSteering(KeyBuffer& keys) const {
  if (const auto key = bindings_.stickKey(steer_)) push(keys, *key);
}

void GamepadKeys::steerChanged(std::uint64_t nowMillis, KeyBuffer& keys, bool live) {
  const int now = steering();
  if (now == steer_) return;
  steer_ = now;
  if (now == 0 || !live || chooser_.shown()) return;
  pushSteering(keys);
  nextRepeat_ = nowMillis + kKeyRepeatDelayMillis;
}

void GamepadKeys::repeatHeld(std::uint64_t nowMillis, KeyBuffer& keys) {
  if (steer_ == 0 || chooser_.shown() || nowMillis < nextRepeat_) return;
  pushSteering(keys);
  // One key a repeat even after a long frame: a late repeat does not bring a burst.
  nextRepeat_ = nowMillis + kKeyRepeatMillis;
}

}  // namespace lapo
