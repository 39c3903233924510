// Key presses through the Keys screen and the bindings into the typed input.
#include "toolkit/player_keys.h"

namespace lapo {

// While the game polls, a bound key comes as the game's key it gives; a key that gives nothing
// any more comes as a key of no use. A line typed takes every key as it is.
KeyPress PlayerKeys::bound(const KeyPress& key) const {
  if (input_.mode() != InputMode::kPoll) return key;
  const std::optional<char> typed = typedCharacter(key);
  if (!typed) return key;
  const std::optional<char> game = bindings_.gameKeyOf(*typed);
  if (!game) return KeyPress{KeyName::kOther, 0, key.modifiers, key.repeat};
  if (*game == *typed) return key;
  return KeyPress{KeyName::kCharacter, *game, key.modifiers & ~kCapsLockOn, key.repeat};
}

TypedInput::HostAction PlayerKeys::onKey(const KeyPress& key) {
  if (screen_.shown() && !isFullscreenToggle(key)) {
    screen_.onKey(key);
    input_.onStale();
    return TypedInput::HostAction::kNone;
  }
  if (offered_ && isKeysScreenKey(key) && !key.repeat && !input_.helpShown()) {
    screen_.show();
    input_.onStale();
    return TypedInput::HostAction::kNone;
  }
  return input_.onKey(bound(key));
}

bool PlayerKeys::onButton(PadButton button) {
  if (!screen_.shown()) return false;
  screen_.onButton(button);
  input_.onStale();
  return true;
}

}  // namespace lapo
