// Turning the window's events into keys for the game.
#include "sdl/sdl_input.h"

#include "machine/charset.h"
#include "sdl/sdl_keys.h"

namespace lapo {

SdlInput::SdlInput(SdlVideo& video) : video_(video) {
  // SDL starts with text input on; the menus and the race read plain key presses.
  SDL_StopTextInput();
}

void SdlInput::pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    const bool wasPaused = paused();
    handle(event);
    if (!wasPaused && paused()) return;
  }
  if (live()) pads_.repeatHeld(SDL_GetTicks64(), keys_);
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
      quitAsked_ = true;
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
      redraw_ = true;
      break;
    case SDL_KEYDOWN:
      handleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      // The text of the key that closed the help is the help's, not the line's.
      if (std::exchange(helpClosedByKey_, false)) break;
      if (mode_ == InputMode::kLine && !paused()) {
        keys_.pushCharacters(toShiftJisDropping(event.text.text));
        if (!composition_.empty()) redraw_ = true;
        composition_.clear();
      }
      break;
    case SDL_TEXTEDITING:
      if (mode_ == InputMode::kLine) {
        composition_ = event.edit.text;
        redraw_ = true;
      }
      break;
    default:
      break;
  }
}

void SdlInput::handleWindow(const SDL_WindowEvent& window) {
  if (window.event == SDL_WINDOWEVENT_CLOSE) quitAsked_ = true;
  // A player who turns to another window finds the game where it was on coming back.
  if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = true;
  if (window.event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
  redraw_ = true;  // exposed, resized, restored, paused: draw the picture again
}

void SdlInput::handlePad(const SDL_Event& event) {
  const DigitChooser before = pads_.chooser();
  if (helpShown_ && event.type == SDL_CONTROLLERBUTTONDOWN) {
    // Any button closes the help, and does nothing else.
    helpShown_ = false;
    redraw_ = true;
    pads_.handle(event, SDL_GetTicks64(), keys_, false);
    return;
  }
  pads_.handle(event, SDL_GetTicks64(), keys_, live());
  const DigitChooser& after = pads_.chooser();
  if (after.shown() != before.shown() || after.digit() != before.digit()) redraw_ = true;
}

// The host's own keys: full screen, the ghost's toggle, the help, the pause. True when the key is
// taken by them, or by a paused game, which takes no keys.
bool SdlInput::hostKey(const SDL_KeyboardEvent& key) {
  helpClosedByKey_ = false;  // a key with no text of its own closed it
  const SDL_Keysym& sym = key.keysym;
  const bool pressed = key.repeat == 0;
  if (isFullscreenToggle(sym.sym, sym.mod)) {
    if (pressed) video_.toggleFullscreen();
  } else if (isOverlayToggle(sym.sym, sym.mod) && !helpShown_) {
    if (pressed) overlaysShown_ = !overlaysShown_;
  } else if (helpShown_) {
    if (pressed) helpShown_ = false;  // any key closes the help
    helpClosedByKey_ = !helpShown_;
  } else if (isHelpKey(sym.sym, sym.mod)) {
    helpShown_ = true;
  } else if (isPauseKey(sym.sym)) {
    if (pressed) pausedByKey_ = !pausedByKey_;
  } else {
    return paused();
  }
  redraw_ = true;
  return true;
}

// A held key repeats as further key presses, and each one is a key for the game.
void SdlInput::handleKey(const SDL_KeyboardEvent& key) {
  if (hostKey(key)) return;
  const SDL_Keysym& sym = key.keysym;
  const auto typed = mode_ == InputMode::kPoll ? typedCharacter(sym.sym, sym.scancode, sym.mod)
                                               : controlCharacter(sym.sym, sym.scancode, sym.mod);
  if (typed) keys_.push(std::string(1, *typed));
}

void SdlInput::switchMode(InputMode wanted, const TextLayer& text) {
  if (wanted == mode_) return;
  mode_ = wanted;
  if (pads_.chooser().shown()) redraw_ = true;  // the chooser is only for the menus
  if (mode_ == InputMode::kLine) {
    textInput_.emplace();
    placeInputMethod(text);
    return;
  }
  textInput_.reset();
  if (!composition_.empty()) redraw_ = true;
  composition_.clear();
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
