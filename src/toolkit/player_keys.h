// The player's keys on their way from a toolkit to the typed input: the Keys screen takes them
// while it shows (F3 opens it, where the host offers it), and a key the player bound gives the
// game's key while the game polls. A toolkit's host hands every key press and gamepad button
// here; what the gamepad and the touch keys send is the game's key already.
#pragma once

#include "hosts/key_bindings.h"
#include "hosts/typed_input.h"
#include "overlays/keys_screen.h"

namespace lapo {

class PlayerKeys {
 public:
  explicit PlayerKeys(TypedInput& input) : input_(input) {}
  PlayerKeys(const PlayerKeys&) = delete;
  PlayerKeys& operator=(const PlayerKeys&) = delete;

  void setBindings(KeyBindings bindings) { bindings_ = std::move(bindings); }
  const KeyBindings& bindings() const { return bindings_; }
  void offerKeysScreen() { offered_ = true; }
  bool keysScreenOffered() const { return offered_; }

  TypedInput::HostAction onKey(const KeyPress& key);
  // A gamepad's button pressed: true when the Keys screen took it.
  bool onButton(PadButton button);
  bool keysScreenShown() const { return screen_.shown(); }
  const KeysScreen& keysScreen() const { return screen_; }

 private:
  KeyPress bound(const KeyPress& key) const;

  TypedInput& input_;
  KeyBindings bindings_;
  KeysScreen screen_{bindings_};
  bool offered_ = false;
};

}  // namespace lapo
