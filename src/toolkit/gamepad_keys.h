// A gamepad's buttons and left stick as the game's keys, whatever toolkit reports them (the
// window's SDL, the page's Gamepad API): the player's bindings say which button gives which key
// (hosts/key_bindings.h); by default the d-pad or the stick steers, repeating while held as a
// keyboard's key does, A B X Y are the gears, Start starts and Back quits; the d-pad's up and
// down open the digit chooser for the menus.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "hosts/host_facts.h"
#include "hosts/key_bindings.h"
#include "hosts/pad_buttons.h"
#include "machine/keyboard.h"
#include "overlays/digit_chooser.h"

namespace lapo {

class GamepadKeys {
 public:
  // The stick's reach each way, as the toolkits report it (full left -32768, full right 32767).
  static constexpr int kStickReach = 32767;

  // The bindings are read at every button, so that what the Keys screen changes counts at once.
  explicit GamepadKeys(const KeyBindings& bindings) : bindings_(bindings) {}

  // A button pressed or let go, with the time it is handled at. Keys go to `keys` only when
  // `live`: while the game is paused or a line is typed, the buttons are only kept track of.
  void press(PadButton which, std::uint64_t nowMillis, KeyBuffer& keys, bool live);
  void release(PadButton which, std::uint64_t nowMillis, KeyBuffer& keys, bool live);
  // The left stick across, from -kStickReach - 1 to kStickReach.
  void moveStick(int value, std::uint64_t nowMillis, KeyBuffer& keys, bool live);
  // The last gamepad went away: nothing it held is held any more.
  void letGo(std::uint64_t nowMillis, KeyBuffer& keys);
  // A held steering direction gives its key again when its repeat is due.
  void repeatHeld(std::uint64_t nowMillis, KeyBuffer& keys);
  // After a pause, a direction still held waits a whole repeat delay again.
  void restartRepeat(std::uint64_t nowMillis) { nextRepeat_ = nowMillis + kKeyRepeatDelayMillis; }

  const DigitChooser& chooser() const { return chooser_; }

 private:
  void chooserButton(PadButton which, KeyBuffer& keys);
  void steerChanged(std::uint64_t nowMillis, KeyBuffer& keys, bool live);
  int steering() const;
  void pushSteering(KeyBuffer& keys) const;

  const KeyBindings& bindings_;
  DigitChooser chooser_;
  std::bitset<static_cast<std::size_t>(PadButton::kDpadRight) + 1> held_;
  int stick_ = 0;  // -1 left, 1 right
  int steer_ = 0;  // what the last steering key was for, while it is held
  std::uint64_t nextRepeat_ = 0;
};

}  // namespace lapo
