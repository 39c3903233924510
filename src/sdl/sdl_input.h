// The window's events into the typed input: key presses, gamepads, typed text and the input
// method's composition during the name entry, the window's focus and close, and what makes the
// picture stale.
#pragma once

#include <optional>

#include "hosts/typed_input.h"
#include "machine/text_layer.h"
#include "sdl/sdl_gamepad.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_video.h"

namespace lapo {

class SdlInput {
 public:
  SdlInput(SdlVideo& video, TypedInput& input);

  // Handles every event waiting, up to one that pauses the game: what comes after it is
  // handled by the waits of the pause.
  void pump();
  // Sleeps until an event comes or `millis` pass, and handles it.
  void wait(int millis);
  // In the menus and the race no input method may hold keys back, so text input is off; the
  // name entry turns it on to take whatever characters the system's input method produces.
  void modeChanged(InputMode mode, const TextLayer& text);
  // The game goes on after a pause: a gamepad's held direction starts its repeat afresh.
  void resume();
  // The gamepad's chooser, shown while the game polls.
  std::optional<int> chooserDigit() const {
    if (input_.mode() != InputMode::kPoll || !pads_.chooser().shown()) return std::nullopt;
    return pads_.chooser().digit();
  }

 private:
  void handle(const SDL_Event& event);
  void handleWindow(const SDL_WindowEvent& window);
  void handlePad(const SDL_Event& event);
  void placeInputMethod(const TextLayer& text);

  SdlVideo& video_;
  TypedInput& input_;
  SdlGamepads pads_;
  std::optional<SdlTextInput> textInput_;
};

}  // namespace lapo
