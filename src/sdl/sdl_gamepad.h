// Gamepads through SDL's game-controller API, plugged in and out while the game runs, giving
// the game's keys as the player's bindings say (hosts/key_bindings.h): by default the d-pad or
// the left stick steers, repeating while held as a keyboard's key does, A B X Y are the gears,
// Start starts and Back quits. The d-pad's up and down open the digit chooser for the menus.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "hosts/host_facts.h"
#include "hosts/key_bindings.h"
#include "hosts/pad_buttons.h"
#include "machine/keyboard.h"
#include "overlays/digit_chooser.h"

namespace lapo {

// SDL's button by the hosts' name, or nothing for one the game has no use for.
std::optional<PadButton> padButtonOf(Uint8 sdlButton);

class SdlGamepads {
 public:
  // The bindings are read at every button, so that what the Keys screen changes counts at once.
  explicit SdlGamepads(const KeyBindings& bindings) : bindings_(bindings) {}

  // Takes a gamepad event, with the time it is handled at; other events are left alone
  // (false). Keys go to `keys` only when `live`: while the game is paused or a line is typed,
  // the gamepads are only kept track of.
  bool handle(const SDL_Event& event, std::uint64_t nowMillis, KeyBuffer& keys, bool live);
  // A held steering direction gives its key again when its repeat is due.
  void repeatHeld(std::uint64_t nowMillis, KeyBuffer& keys);
  // After a pause, a direction still held waits a whole repeat delay again.
  void restartRepeat(std::uint64_t nowMillis) { nextRepeat_ = nowMillis + kKeyRepeatDelayMillis; }

  const DigitChooser& chooser() const { return chooser_; }

 private:
  struct ControllerCloser {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
  };
  using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerCloser>;

  void button(PadButton which, std::uint64_t nowMillis, KeyBuffer& keys, bool live);
  void chooserButton(PadButton which, KeyBuffer& keys);
  void stick(Sint16 value);
  void steerChanged(std::uint64_t nowMillis, KeyBuffer& keys, bool live);
  int steering() const;
  void pushSteering(KeyBuffer& keys) const;

  const KeyBindings& bindings_;
  std::map<SDL_JoystickID, ControllerPtr> open_;
  DigitChooser chooser_;
  std::bitset<static_cast<std::size_t>(PadButton::kDpadRight) + 1> held_;
  int stick_ = 0;  // -1 left, 1 right
  int steer_ = 0;  // what the last steering key was for, while it is held
  std::uint64_t nextRepeat_ = 0;
};

}  // namespace lapo
