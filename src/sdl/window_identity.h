// What the desktop knows the game's window by: the name its menu entry gives as well, and the
// icon its dock and window switcher show.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lapo {

struct WindowIcon {
  int size = 0;  // size x size pixels, 0xAARRGGBB, row by row
  std::span<const std::uint32_t> pixels;
};

struct WindowIdentity {
  // X11's window class and Wayland's app id: the desktop entry's StartupWMClass and name.
  std::string appId;
  WindowIcon icon;
};

}  // namespace lapo
