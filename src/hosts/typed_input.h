// What the player typed, whatever the toolkit: key presses into the key buffer, typed text and
// the input method's composition during the name entry, the pause and the help, and what makes
// the shown picture stale. Each host feeds it from its own events.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hosts/key_table.h"
#include "machine/host.h"
#include "machine/keyboard.h"

namespace lapo {

class TypedInput {
 public:
  // What a key press asks of the host itself, beyond what the input keeps track of.
  enum class HostAction { kNone, kFullscreen };

  // A key press, or a held key's repeat: the host's own keys first (full screen, the ghost's
  // toggle, the help, the pause), then what it types for the game. A paused game takes no keys.
  HostAction onKey(const KeyPress& key);
  // Text typed through the input method (UTF-8), into the key buffer with the keys, also when
  // it comes while the game still polls (the toolkit's text input on ahead of a line); there,
  // the text of the key just pressed is that key's, which the buffer holds already, and one
  // full-width character that the input method committed alone is the key it stands for.
  void onText(std::string_view utf8);
  // What the input method is still working on (UTF-8), shown over the picture; a toolkit sends
  // it only while its text input is on.
  void onComposition(std::string_view utf8);
  // The player turned to another window, or hid the page: the game stands still meanwhile.
  void onAway(bool away);
  void onQuit() { quitAsked_ = true; }
  // The shown picture no longer matches (exposed, resized, a chooser shown).
  void onStale() { redraw_ = true; }
  // A gamepad's button closes the help and does nothing else; true when it did.
  bool closeHelpByButton();
  // The game polls or reads a line; true when that changed.
  bool switchMode(InputMode wanted);

  KeyBuffer& keys() { return keys_; }
  std::optional<std::string> takeKey() { return keys_.pop(); }
  // The last letter that came in upper case only because Caps Lock was on, while the game
  // polled, in lower case; once.
  std::optional<char> takeCapsLockLetter() { return std::exchange(capsLockLetter_, std::nullopt); }
  InputMode mode() const { return mode_; }
  bool quitAsked() const { return quitAsked_; }
  // True once after something that the shown picture no longer matches.
  bool takeRedraw() { return std::exchange(redraw_, false); }
  // Whether what the program draws over the picture (the ghost) is shown; F2 turns it on and off.
  bool overlaysShown() const { return overlaysShown_; }
  void showOverlays(bool shown);
  const std::string& composition() const { return composition_; }

  // The game stands still: the Pause key, the player away, or the help shown.
  bool paused() const { return pausedByKey_ || away_ || helpShown_; }
  bool helpShown() const { return helpShown_; }
  // Keys reach the game: it polls and stands not paused.
  bool live() const { return !paused() && mode_ == InputMode::kPoll; }

 private:
  bool hostKey(const KeyPress& key, HostAction& action);

  KeyBuffer keys_;
  InputMode mode_ = InputMode::kPoll;
  std::string composition_;
  std::optional<char> capsLockLetter_;
  std::string echo_;  // the character of the last key press taken while polling
  bool redraw_ = true;
  bool quitAsked_ = false;
  bool pausedByKey_ = false;
  bool away_ = false;
  bool helpShown_ = false;
  bool helpClosedByKey_ = false;  // until the text of that key has come
  bool overlaysShown_ = true;
};

}  // namespace lapo
