// Gamepads through SDL's game-controller API, plugged in and out while the game runs, giving
// the game's keys as the player's bindings say (hosts/key_bindings.h): by default the d-pad or
// the left stick steers, repeating while held as a keyboard's key does, A B X Y are the gears,
// Start starts and Back quits. The d-pad's up and down open the digit chooser for the menus.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "hosts/key_bindings.h"
#include "hosts/pad_buttons.h"
#include "machine/keyboard.h"
#include "overlays/digit_chooser.h"
#include "toolkit/gamepad_keys.h"

namespace lapo {

// SDL's button by the hosts' name, or nothing for one the game has no use for.
std::optional<PadButton> padButtonOf(Uint8 sdlButton);

class SdlGamepads {
 public:
  // The bindings are read at every button, so that what the Keys screen changes counts at once.
  explicit SdlGamepads(const KeyBindings& bindings) : keys_(bindings) {}

  // Takes a gamepad event, with the time it is handled at; other events are left alone
  // (false). Keys go to `keys` only when `live`: while the game is paused or a line is typed,
  // the gamepads are only kept track of.
  bool handle(const SDL_Event& event, std::uint64_t nowMillis, KeyBuffer& keys, bool live);
  // A held steering direction gives its key again when its repeat is due.
  void repeatHeld(std::uint64_t nowMillis, KeyBuffer& keys) { keys_.repeatHeld(nowMillis, keys); }
  // After a pause, a direction still held waits a whole repeat delay again.
  void restartRepeat(std::uint64_t nowMillis) { keys_.restartRepeat(nowMillis); }

  const DigitChooser& chooser() const { return keys_.chooser(); }

 private:
  struct ControllerCloser {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
  };
  using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerCloser>;

  GamepadKeys keys_;
  std::map<SDL_JoystickID, ControllerPtr> open_;
};

}  // namespace lapo
