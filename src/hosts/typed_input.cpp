// Key presses, text and composition into the key buffer and the host's own state.
#include "hosts/typed_input.h"

#include "machine/charset.h"

namespace lapo {

namespace {

// A key a menu reads, as an input method left in its Japanese mode commits it: the full-width
// form of an ASCII character (U+FF01 to U+FF5E) alone, which stands for that key.
std::optional<char> keyOfFullWidth(std::string_view utf8) {
  const auto byte = [&utf8](std::size_t at) { return static_cast<unsigned char>(utf8[at]); };
  if (utf8.size() != 3 || byte(0) != 0xEF || (byte(1) & 0xC0u) != 0x80 ||
      (byte(2) & 0xC0u) != 0x80) {
    return std::nullopt;
  }
  const unsigned point = 0xF000u | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
  if (point < 0xFF01u || point > 0xFF5Eu) return std::nullopt;
  return static_cast<char>(point - 0xFEE0u);
}

}  // namespace

// The host's own keys. True when the key is taken by them, or by a paused game, which takes no
// keys.
bool TypedInput::hostKey(const KeyPress& key, HostAction& action) {
  helpClosedByKey_ = false;  // a key with no text of its own closed it
  const bool pressed = !key.repeat;
  if (isFullscreenToggle(key)) {
    if (pressed) action = HostAction::kFullscreen;
  } else if (isOverlayToggle(key) && !helpShown_) {
    if (pressed) overlaysShown_ = !overlaysShown_;
  } else if (helpShown_) {
    if (pressed) helpShown_ = false;  // any key closes the help
    helpClosedByKey_ = !helpShown_;
  } else if (isHelpKey(key)) {
    helpShown_ = true;
  } else if (isPauseKey(key)) {
    if (pressed) pausedByKey_ = !pausedByKey_;
  } else {
    return paused();
  }
  redraw_ = true;
  return true;
}

// A held key repeats as further key presses, and each one is a key for the game.
TypedInput::HostAction TypedInput::onKey(const KeyPress& key) {
  HostAction action = HostAction::kNone;
  echo_.clear();
  if (hostKey(key, action)) return action;
  const auto typed = mode_ == InputMode::kPoll ? typedCharacter(key) : controlCharacter(key);
  if (!typed) return action;
  keys_.push(std::string(1, *typed));
  if (mode_ == InputMode::kPoll && *typed >= ' ' && *typed <= '~') echo_ = *typed;
  if ((key.modifiers & kCapsLockOn) != 0 && *typed >= 'A' && *typed <= 'Z') {
    capsLockLetter_ = static_cast<char>(*typed - 'A' + 'a');
  }
  return action;
}

// Text waits in the key buffer as key presses do, in the order it came, whatever the game does
// meanwhile: a name typed before its entry has begun (right after the slot's digit) is the
// name's.
void TypedInput::onText(std::string_view utf8) {
  // The text of the key that closed the help is the help's, not the line's.
  if (std::exchange(helpClosedByKey_, false)) return;
  // A key pressed while polling is in the buffer already, as its key.
  if (const std::string echo = std::exchange(echo_, {}); !echo.empty() && utf8.starts_with(echo)) {
    utf8.remove_prefix(echo.size());
  }
  if (paused()) return;
  const std::optional<char> key = mode_ == InputMode::kPoll ? keyOfFullWidth(utf8) : std::nullopt;
  if (key) {
    keys_.push(std::string(1, *key));
  } else {
    keys_.pushCharacters(toShiftJisDropping(utf8));
  }
  if (!composition_.empty()) redraw_ = true;
  composition_.clear();
}

void TypedInput::onComposition(std::string_view utf8) {
  composition_ = utf8;
  redraw_ = true;
}

void TypedInput::onAway(bool away) {
  away_ = away;
  redraw_ = true;
}

bool TypedInput::closeHelpByButton() {
  if (!helpShown_) return false;
  helpShown_ = false;
  redraw_ = true;
  return true;
}

void TypedInput::showOverlays(bool shown) {
  if (shown != overlaysShown_) redraw_ = true;
  overlaysShown_ = shown;
}

bool TypedInput::switchMode(InputMode wanted) {
  if (wanted == mode_) return false;
  mode_ = wanted;
  if (!composition_.empty()) redraw_ = true;
  composition_.clear();
  return true;
}

}  // namespace lapo
