// A gamepad's buttons by name, whatever the toolkit that reports them: the names the program's
// controls and the player's bindings give them, and the short names the help shows. The window
// maps its toolkit's buttons to these.
#pragma once

#include <optional>
#include <string_view>

namespace lapo {

enum class PadButton {
  kA,
  kB,
  kX,
  kY,
  kBack,
  kStart,
  kGuide,
  kLeftShoulder,
  kRightShoulder,
  kLeftStick,
  kRightStick,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
};

std::optional<PadButton> padButtonNamed(std::string_view name);
// As bindings write it ("LeftShoulder").
std::string_view padButtonName(PadButton button);
// As the help and the Keys screen write it ("LB", "d-pad left").
std::string_view padButtonShown(PadButton button);
// Why no control may have the button (the chooser's, the system's own), or nothing.
std::optional<std::string_view> padButtonKept(PadButton button);

}  // namespace lapo
