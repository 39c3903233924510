// SDL's gamepad events to the buttons and the stick of the hosts' gamepad.
#include "sdl/sdl_gamepad.h"

namespace lapo {

namespace {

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
      if (open_.empty()) keys_.letGo(nowMillis, keys);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const auto which = padButtonOf(event.cbutton.button))
        keys_.press(*which, nowMillis, keys, live);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      if (const auto which = padButtonOf(event.cbutton.button))
        keys_.release(*which, nowMillis, keys, live);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        keys_.moveStick(event.caxis.value, nowMillis, keys, live);
      return true;
    default:
      return false;
  }
}

}  // namespace lapo
