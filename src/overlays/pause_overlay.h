// "PAUSE" over the picture while the game stands still.
#pragma once

#include <cstdint>
#include <span>

#include "machine/compose.h"

namespace lapo {

ComposedRows drawPauseOverlay(Picture rgb);

}  // namespace lapo
