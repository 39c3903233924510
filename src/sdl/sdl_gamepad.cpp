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

struct SdlButton {
  SDL_GameControllerButton sdl;
  PadButton button;
};

constexpr SdlButton kSdlButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::kA},
    {SDL_CONTROLLER_BUTTON_B, PadButton::kB},
    {SDL_CONTROLLER_BUTTON_X, PadButton::kX},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::kY},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::kBack},
    {SDL_CONTROLLER_BUTTON_START, PadButton::kStart},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::kGuide},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::kLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::kRightShoulder},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::kLeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::kRightStick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::kDpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::kDpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::kDpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::kDpadRight},
};

void push(KeyBuffer& keys, char key) {
  keys.push(std::string(1, key));
}

}  // namespace

std::optional<PadButton> padButtonOf(Uint8 sdlButton) {
  for (const SdlButton& each : kSdlButtons) {
    if (each.sdl == sdlButton) return each.button;
  }
  return std::nullopt;
}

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
        held_.reset();
        stick_ = 0;
        steerChanged(nowMillis, keys, false);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const auto which = padButtonOf(event.cbutton.button))
        button(*which, nowMillis, keys, live);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      if (const auto which = padButtonOf(event.cbutton.button)) {
        held_.reset(static_cast<std::size_t>(*which));
      }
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

void SdlGamepads::button(PadButton which, std::uint64_t nowMillis, KeyBuffer& keys, bool live) {
  held_.set(static_cast<std::size_t>(which));
  if (!live) {
    steerChanged(nowMillis, keys, false);
    return;
  }
  if (chooser_.shown()) {
    chooserButton(which, keys);
    return;
  }
  if (which == PadButton::kDpadUp || which == PadButton::kDpadDown) {
    chooser_.show();
    return;
  }
  // A steering button gives its key as it is held, as the stick does.
  if (bindings_.buttonSteers(which) == 0) {
    if (const auto key = bindings_.buttonKey(which)) push(keys, *key);
  }
  steerChanged(nowMillis, keys, live);
}

// The chooser's own buttons move its mark, send its digit or close it; a button of a control
// the menus read (the quit) still gives its key.
void SdlGamepads::chooserButton(PadButton which, KeyBuffer& keys) {
  const std::string& digits = bindings_.controls().chooserKeys;
  switch (which) {
    case PadButton::kDpadUp:
    case PadButton::kDpadRight:
      chooser_.step(1);
      break;
    case PadButton::kDpadDown:
    case PadButton::kDpadLeft:
      chooser_.step(-1);
      break;
    case PadButton::kA:
      if (static_cast<std::size_t>(chooser_.digit()) < digits.size()) {
        push(keys, digits[static_cast<std::size_t>(chooser_.digit())]);
      }
      chooser_.hide();
      break;
    case PadButton::kB:
      chooser_.hide();
      break;
    default:
      if (bindings_.buttonOnMenus(which)) {
        if (const auto key = bindings_.buttonKey(which)) push(keys, *key);
        chooser_.hide();
      }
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
  bool left = stick_ < 0;
  bool right = stick_ > 0;
  for (std::size_t at = 0; at < held_.size(); ++at) {
    if (!held_.test(at)) continue;
    const int steers = bindings_.buttonSteers(static_cast<PadButton>(at));
    left = left || steers < 0;
    right = right || steers > 0;
  }
  if (left == right) return 0;
  return left ? -1 : 1;
}

void SdlGamepads::pushSteering(KeyBuffer& keys) const {
  if (const auto key = bindings_.stickKey(steer_)) push(keys, *key);
}

void SdlGamepads::steerChanged(std::uint64_t nowMillis, KeyBuffer& keys, bool live) {
  const int now = steering();
  if (now == steer_) return;
  steer_ = now;
  if (now == 0 || !live || chooser_.shown()) return;
  pushSteering(keys);
  nextRepeat_ = nowMillis + kKeyRepeatDelayMillis;
}

void SdlGamepads::repeatHeld(std::uint64_t nowMillis, KeyBuffer& keys) {
  if (steer_ == 0 || chooser_.shown() || nowMillis < nextRepeat_) return;
  pushSteering(keys);
  // One key a repeat even after a long frame: a late repeat does not bring a burst.
  nextRepeat_ = nowMillis + kKeyRepeatMillis;
}

}  // namespace lapo
