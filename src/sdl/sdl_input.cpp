// Turning the window's events into keys for the game.
#include "sdl/sdl_input.h"

#include "machine/charset.h"
#include "sdl/sdl_keys.h"

namespace lapo {

namespace {

void pushCharacters(KeyBuffer& keys, const std::string& sjis) {
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto length = static_cast<std::size_t>(charLength(sjis, pos));
    keys.push(sjis.substr(pos, length));
    pos += length;
  }
}

}  // namespace

SdlInput::SdlInput(SdlVideo& video) : video_(video) {
  // SDL starts with text input on; the menus and the race read plain key presses.
  SDL_StopTextInput();
}

void SdlInput::pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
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
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitAsked_ = true;
      redraw_ = true;  // exposed, resized, restored: draw the picture again
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;
      break;
    case SDL_KEYDOWN:
      handleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      if (mode_ == InputMode::kLine) {
        pushCharacters(keys_, toShiftJisDropping(event.text.text));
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

// A held key repeats as further key presses, and each one is a key for the game.
void SdlInput::handleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keysym& sym = key.keysym;
  if (isFullscreenToggle(sym.sym, sym.mod)) {
    if (key.repeat == 0) video_.toggleFullscreen();
    redraw_ = true;
    return;
  }
  if (isOverlayToggle(sym.sym, sym.mod)) {
    if (key.repeat == 0) overlaysShown_ = !overlaysShown_;
    redraw_ = true;
    return;
  }
  const auto typed = mode_ == InputMode::kPoll ? typedCharacter(sym.sym, sym.scancode, sym.mod)
                                               : controlCharacter(sym.sym, sym.scancode, sym.mod);
  if (typed) keys_.push(std::string(1, *typed));
}

void SdlInput::switchMode(InputMode wanted, const TextLayer& text) {
  if (wanted == mode_) return;
  mode_ = wanted;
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
