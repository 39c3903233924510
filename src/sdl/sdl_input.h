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
#include "toolkit/player_keys.h"

namespace lapo {

class SdlInput {
 public:
  // Key presses and buttons go through `keys` (the Keys screen, the bindings) to `input`.
  SdlInput(SdlVideo& video, TypedInput& input, PlayerKeys& keys);

  // Handles every event waiting, up to one that pauses the game: what comes after it is
  // handled by the waits of the pause.
  void pump();
  // Sleeps until an event comes or `millis` pass, and handles it.
  void wait(int millis);
  // In the menus and the race no input method may hold keys back, so text input is off; the
  // name entry turns it on to take whatever characters the system's input method produces, and
  // so does the registration's slot, which the name follows at once: a name typed right after
  // the digit is typed as text whole, since SDL gives no text while its text input is off.
  void modeChanged(InputMode mode, const TextLayer& text);
  void lineExpected(bool expected, const TextLayer& text);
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
  void textInput(bool on, const TextLayer& text);

  // Keys reach the game: it polls, and neither stands paused nor shows the Keys screen.
  bool live() const { return input_.live() && !keys_.keysScreenShown(); }
  bool standing() const { return input_.paused() || keys_.keysScreenShown(); }

  SdlVideo& video_;
  TypedInput& input_;
  PlayerKeys& keys_;
  SdlGamepads pads_;
  std::optional<SdlTextInput> textInput_;
  bool lineExpected_ = false;
};

}  // namespace lapo
