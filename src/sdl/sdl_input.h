// The window's events: key presses into the key buffer, typed text and the input method's
// composition during the name entry, the window's close, and what makes the picture stale.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/text_layer.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_video.h"

namespace lapo {

class SdlInput {
 public:
  explicit SdlInput(SdlVideo& video);

  // Handles every event waiting.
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

 private:
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void placeInputMethod(const TextLayer& text);

  SdlVideo& video_;
  KeyBuffer keys_;
  InputMode mode_ = InputMode::kPoll;
  std::optional<SdlTextInput> textInput_;
  std::string composition_;
  bool redraw_ = true;
  bool quitAsked_ = false;
  bool overlaysShown_ = true;
};

}  // namespace lapo
