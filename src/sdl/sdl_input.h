// The window's events: key presses and gamepads into the key buffer, typed text and the input
// method's composition during the name entry, the window's close, the pause and the help, and
// what makes the picture stale.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/text_layer.h"
#include "sdl/sdl_gamepad.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_video.h"

namespace lapo {

class SdlInput {
 public:
  explicit SdlInput(SdlVideo& video);

  // Handles every event waiting, up to one that pauses the game: what comes after it is
  // handled by the waits of the pause.
  void pump();
  // Sleeps until an event comes or `millis` pass, and handles it.
  void wait(int millis);
  // In the menus and the race no input method may hold keys back, so text input is off; the
  // name entry turns it on to take whatever characters the system's input method produces.
  void switchMode(InputMode wanted, const TextLayer& text);

  std::optional<std::string> takeKey() { return keys_.pop(); }
  void clearKeys() { keys_.clear(); }
  bool quitAsked() const { return quitAsked_; }
  // True once after something that the shown picture no longer matches: the window exposed,
  // resized or switched to full screen, the composition changed.
  bool takeRedraw() { return std::exchange(redraw_, false); }
  // Whether what the program draws over the picture (the ghost) is shown; F2 turns it on and
  // off.
  bool overlaysShown() const { return overlaysShown_; }
  // What the input method is still working on (UTF-8); empty outside the name entry.
  const std::string& composition() const { return composition_; }

  // The game stands still: the Pause key, the window without the focus, or the help shown.
  // While it does, keys and buttons reach nothing but the pause and the help.
  bool paused() const { return pausedByKey_ || unfocused_ || helpShown_; }
  bool helpShown() const { return helpShown_; }
  // The game goes on after a pause: a gamepad's held direction starts its repeat afresh.
  void resume();
  // The gamepad's chooser, shown while the game polls.
  std::optional<int> chooserDigit() const {
    if (mode_ != InputMode::kPoll || !pads_.chooser().shown()) return std::nullopt;
    return pads_.chooser().digit();
  }

 private:
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void handleWindow(const SDL_WindowEvent& window);
  bool hostKey(const SDL_KeyboardEvent& key);
  void handlePad(const SDL_Event& event);
  bool live() const { return !paused() && mode_ == InputMode::kPoll; }
  void placeInputMethod(const TextLayer& text);

  SdlVideo& video_;
  KeyBuffer keys_;
  SdlGamepads pads_;
  InputMode mode_ = InputMode::kPoll;
  std::optional<SdlTextInput> textInput_;
  std::string composition_;
  bool redraw_ = true;
  bool quitAsked_ = false;
  bool pausedByKey_ = false;
  bool unfocused_ = false;
  bool helpShown_ = false;
  bool helpClosedByKey_ = false;  // until the text of that key has come
  bool overlaysShown_ = true;
};

}  // namespace lapo
