// The window's icon: the pixels of the desktop icon, drawn from the game's car picture when the
// program is built (tools/icon_gen), so that window, menu and dock show the same car.
#pragma once

#include "sdl/window_identity.h"

namespace lapo {

WindowIcon windowIcon();

}  // namespace lapo
