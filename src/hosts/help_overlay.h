// The controls, keyboard and gamepad, over the picture after F1, until any key.
#pragma once

#include <cstdint>
#include <span>

#include "machine/compose.h"

namespace lapo {

ComposedRows drawHelpOverlay(std::span<std::uint32_t, kComposedPixels> rgb);

}  // namespace lapo
