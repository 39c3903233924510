// Turning the window's events into the typed input.
#include "sdl/sdl_input.h"

#include "sdl/sdl_keys.h"

namespace lapo {

SdlInput::SdlInput(SdlVideo& video, TypedInput& input, PlayerKeys& keys)
    : video_(video), input_(input), keys_(keys), pads_(keys.bindings()) {
  // SDL starts with text input on; the menus and the race read plain key presses.
  SDL_StopTextInput();
}

void SdlInput::pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    const bool wasStanding = standing();
    handle(event);
    if (!wasStanding && standing()) return;
  }
  if (live()) pads_.repeatHeld(SDL_GetTicks64(), input_.keys());
}

void SdlInput::resume() {
  pads_.restartRepeat(SDL_GetTicks64());
}

void SdlInput::wait(int millis) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, millis) != 0) handle(event);
}

void SdlInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      input_.onQuit();
      break;
    case SDL_WINDOWEVENT:
      handleWindow(event.window);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      handlePad(event);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      input_.onStale();
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& sym = event.key.keysym;
      KeyPress key = keyPress(sym.sym, sym.scancode, sym.mod);
      key.repeat = event.key.repeat != 0;
      if (keys_.onKey(key) == TypedInput::HostAction::kFullscreen) video_.toggleFullscreen();
      break;
    }
    case SDL_TEXTINPUT:
      if (!keys_.keysScreenShown()) input_.onText(event.text.text);
      break;
    case SDL_TEXTEDITING:
      input_.onComposition(event.edit.text);
      break;
    default:
      break;
  }
}

void SdlInput::handleWindow(const SDL_WindowEvent& window) {
  if (window.event == SDL_WINDOWEVENT_CLOSE) input_.onQuit();
  // A player who turns to another window finds the game where it was on coming back.
  if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.onAway(true);
  if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.onAway(false);
  input_.onStale();  // exposed, resized, restored, paused: draw the picture again
}

void SdlInput::handlePad(const SDL_Event& event) {
  const DigitChooser before = pads_.chooser();
  const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
  const std::optional<PadButton> button = down ? padButtonOf(event.cbutton.button) : std::nullopt;
  // Any button closes the help, and does nothing else; the Keys screen takes every button.
  if (down && (input_.closeHelpByButton() || (button && keys_.onButton(*button)))) {
    pads_.handle(event, SDL_GetTicks64(), input_.keys(), false);
    return;
  }
  pads_.handle(event, SDL_GetTicks64(), input_.keys(), live());
  const DigitChooser& after = pads_.chooser();
  if (after.shown() != before.shown() || after.digit() != before.digit()) input_.onStale();
}

void SdlInput::modeChanged(InputMode mode, const TextLayer& text) {
  if (pads_.chooser().shown()) input_.onStale();  // the chooser is only for the menus
  textInput(mode == InputMode::kLine || lineExpected_, text);
}

void SdlInput::lineExpected(bool expected, const TextLayer& text) {
  lineExpected_ = expected;
  textInput(input_.mode() == InputMode::kLine || expected, text);
}

// Turning text input off and on again would drop the text events waiting.
void SdlInput::textInput(bool on, const TextLayer& text) {
  if (!on) {
    if (textInput_) input_.onComposition("");  // the input method drops what it held
    textInput_.reset();
    return;
  }
  if (!textInput_) textInput_.emplace();
  placeInputMethod(text);
}

// The input method's own window opens at the text cursor, where the line is typed.
void SdlInput::placeInputMethod(const TextLayer& text) {
  const PictureRect picture = video_.pictureInWindow();
  SDL_Rect cursor{picture.x + (text.column() - 1) * kCellWidth * picture.width / kScreenWidth,
                  picture.y + (text.row() - 1) * kCellHeight * picture.height / kScreenHeight,
                  kCellWidth * picture.width / kScreenWidth,
                  kCellHeight * picture.height / kScreenHeight};
  SDL_SetTextInputRect(&cursor);
}

}  // namespace lapo
