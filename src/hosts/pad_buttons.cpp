// The gamepad's buttons' names.
#include "hosts/pad_buttons.h"

namespace lapo {

namespace {

struct ButtonName {
  PadButton button;
  std::string_view name;
  std::string_view shown;
};

constexpr ButtonName kButtonNames[] = {
    {PadButton::kA, "A", "A"},
    {PadButton::kB, "B", "B"},
    {PadButton::kX, "X", "X"},
    {PadButton::kY, "Y", "Y"},
    {PadButton::kBack, "Back", "Back"},
    {PadButton::kStart, "Start", "Start"},
    {PadButton::kGuide, "Guide", "Guide"},
    {PadButton::kLeftShoulder, "LeftShoulder", "LB"},
    {PadButton::kRightShoulder, "RightShoulder", "RB"},
    {PadButton::kLeftStick, "LeftStick", "left stick button"},
    {PadButton::kRightStick, "RightStick", "right stick button"},
    {PadButton::kDpadUp, "DpadUp", "d-pad up"},
    {PadButton::kDpadDown, "DpadDown", "d-pad down"},
    {PadButton::kDpadLeft, "DpadLeft", "d-pad left"},
    {PadButton::kDpadRight, "DpadRight", "d-pad right"},
};

const ButtonName& entry(PadButton button) {
  for (const ButtonName& each : kButtonNames) {
    if (each.button == button) return each;
  }
  return kButtonNames[0];
}

}  // namespace

std::optional<PadButton> padButtonNamed(std::string_view name) {
  for (const ButtonName& each : kButtonNames) {
    if (each.name == name) return each.button;
  }
  return std::nullopt;
}

std::string_view padButtonName(PadButton button) {
  return entry(button).name;
}

std::string_view padButtonShown(PadButton button) {
  return entry(button).shown;
}

std::optional<std::string_view> padButtonKept(PadButton button) {
  switch (button) {
    case PadButton::kDpadUp:
    case PadButton::kDpadDown:
      return "the d-pad's up and down open the digit chooser";
    case PadButton::kGuide:
      return "the Guide button is the system's";
    default:
      return std::nullopt;
  }
}

}  // namespace lapo
