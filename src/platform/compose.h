// What the screen shows: the graphics plane through the palette, the text layer drawn over it.
#pragma once

#include <cstdint>
#include <span>

#include "platform/screen.h"
#include "platform/text_layer.h"

namespace lapo {

inline constexpr int kComposedPixels = kScreenWidth * kScreenHeight;

// One 0x00RRGGBB word per pixel, rows from the top. A palette level L shows as L * 17; a set
// glyph pixel shows in its cell's text colour (bit 0 blue, bit 1 red, bit 2 green), every
// other pixel, blank cells included, shows the graphics behind.
void composeScreen(const GraphicsPlane& plane, const Palette& palette, const TextLayer& text,
                   std::span<std::uint32_t, kComposedPixels> out);

}  // namespace lapo
