// Gamepad events to keys for the game and moves of the chooser.
#include "sdl/sdl_gamepad.h"

#include <limits>
#include <string>

namespace lapo {

namespace {

// The stick counts as pushed past the first value and as let go below the second, so that a
// stick resting near the edge does not flicker between the two.
constexpr int kStickPushed = 16000;
constexpr int kStickReleased = 8000;

constexpr char kSteerLeft = '1';
constexpr char kSteerRight = '3';

struct ButtonKey {
  SDL_GameControllerButton button;
  char key;
};

constexpr ButtonKey kButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, 's'},     {SDL_CONTROLLER_BUTTON_B, 'd'},
    {SDL_CONTROLLER_BUTTON_X, 'f'},     {SDL_CONTROLLER_BUTTON_Y, 'g'},
    {SDL_CONTROLLER_BUTTON_START, 's'}, {SDL_CONTROLLER_BUTTON_BACK, 'q'},
};

void push(KeyBuffer& keys, char key) {
  keys.push(std::string(1, key));
}

}  // namespace

bool SdlGamepads::handle(const SDL_Event& event, std::uint64_t nowMillis, KeyBuffer& keys,
                         bool live) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))].reset(pad);
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      open_.erase(event.cdevice.which);
      if (open_.empty()) {
        padLeft_ = padRight_ = false;
        stick_ = 0;
        steerChanged(nowMillis, keys, false);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      button(event.cbutton.button, nowMillis, keys, live);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) padLeft_ = false;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) padRight_ = false;
      steerChanged(nowMillis, keys, live);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick(event.caxis.value);
      steerChanged(nowMillis, keys, live);
      return true;
    default:
      return false;
  }
}

void SdlGamepads::button(Uint8 which, std::uint64_t nowMillis, KeyBuffer& keys, bool live) {
  if (which == SDL_CONTROLLER_BUTTON_DPAD_LEFT) padLeft_ = true;
  if (which == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) padRight_ = true;
  if (!live) {
    steerChanged(nowMillis, keys, false);
    return;
  }
  if (chooser_.shown()) {
    chooserButton(which, keys);
    return;
  }
  if (which == SDL_CONTROLLER_BUTTON_DPAD_UP || which == SDL_CONTROLLER_BUTTON_DPAD_DOWN) {
    chooser_.show();
    return;
  }
  for (const ButtonKey& mapped : kButtonKeys) {
    if (mapped.button == which) push(keys, mapped.key);
  }
  steerChanged(nowMillis, keys, live);
}

void SdlGamepads::chooserButton(Uint8 which, KeyBuffer& keys) {
  switch (which) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      chooser_.step(1);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      chooser_.step(-1);
      break;
    case SDL_CONTROLLER_BUTTON_A:
      push(keys, static_cast<char>('0' + chooser_.digit()));
      chooser_.hide();
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      push(keys, 'q');
      chooser_.hide();
      break;
    case SDL_CONTROLLER_BUTTON_B:
      chooser_.hide();
      break;
    default:
      break;
  }
  // What the d-pad held while choosing does not steer afterwards.
  steer_ = steering();
  nextRepeat_ = std::numeric_limits<std::uint64_t>::max();
}

void SdlGamepads::stick(Sint16 value) {
  if (value <= -kStickPushed) stick_ = -1;
  if (value >= kStickPushed) stick_ = 1;
  if (value > -kStickReleased && value < kStickReleased) stick_ = 0;
}

int SdlGamepads::steering() const {
  const bool left = padLeft_ || stick_ < 0;
  const bool right = padRight_ || stick_ > 0;
  if (left == right) return 0;
  return left ? -1 : 1;
}

void SdlGamepads::steerChanged(std::uint64_t nowMillis, KeyBuffer& keys, bool live) {
  const int now = steering();
  if (now == steer_) return;
  steer_ = now;
  if (now == 0 || !live || chooser_.shown()) return;
  push(keys, now < 0 ? kSteerLeft : kSteerRight);
  nextRepeat_ = nowMillis + kKeyRepeatDelayMillis;
}

void SdlGamepads::repeatHeld(std::uint64_t nowMillis, KeyBuffer& keys) {
  if (steer_ == 0 || chooser_.shown() || nowMillis < nextRepeat_) return;
  push(keys, steer_ < 0 ? kSteerLeft : kSteerRight);
  // One key a repeat even after a long frame: a late repeat does not bring a burst.
  nextRepeat_ = nowMillis + kKeyRepeatMillis;
}

}  // namespace lapo
