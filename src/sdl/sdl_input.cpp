// Turning the window's events into the typed input.
#include "sdl/sdl_input.h"

#include "sdl/sdl_keys.h"

namespace lapo {

SdlInput::SdlInput(SdlVideo& video, TypedInput& input) : video_(video), input_(input) {
  // SDL starts with text input on; the menus and the race read plain key presses.
  SDL_StopTextInput();
}

void SdlInput::pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    const bool wasPaused = input_.paused();
    handle(event);
    if (!wasPaused && input_.paused()) return;
  }
  if (input_.live()) pads_.repeatHeld(SDL_GetTicks64(), input_.keys());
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
      if (input_.onKey(key) == TypedInput::HostAction::kFullscreen) video_.toggleFullscreen();
      break;
    }
    case SDL_TEXTINPUT:
      input_.onText(event.text.text);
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
  if (event.type == SDL_CONTROLLERBUTTONDOWN && input_.closeHelpByButton()) {
    // Any button closes the help, and does nothing else.
    pads_.handle(event, SDL_GetTicks64(), input_.keys(), false);
    return;
  }
  pads_.handle(event, SDL_GetTicks64(), input_.keys(), input_.live());
  const DigitChooser& after = pads_.chooser();
  if (after.shown() != before.shown() || after.digit() != before.digit()) input_.onStale();
}

void SdlInput::modeChanged(InputMode mode, const TextLayer& text) {
  if (pads_.chooser().shown()) input_.onStale();  // the chooser is only for the menus
  if (mode == InputMode::kLine) {
    textInput_.emplace();
    placeInputMethod(text);
    return;
  }
  textInput_.reset();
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
