// Marks the program draws over a composed picture and never into the model: an image in a
// see-through tint of its own, and text at half the size of the text layer's, placed anywhere.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/compose.h"
#include "machine/graphics_plane.h"

namespace lapo {

// Like drawOverlayImage, with each pixel's palette shade first mixed half and half with
// `tint` (0x00RRGGBB), so that images drawn in different tints are told apart.
void drawTintedOverlayImage(Picture out, int left, int top, const Image& image,
                            const Palette& palette, std::uint32_t tint,
                            const ImageInFront& inFront = {});

// The height of a line of small text, in pixels.
inline constexpr int kSmallTextHeight = 8;

// `sjis` from (left, top) on at half size (4 x 8 pixels a one-byte character, 8 x 8 a two-byte
// one; a pixel is set where any of its 2 x 2 glyph pixels is), in `ink`, cut at the screen's
// edges and behind the ink of `inFront`. Gives the width drawn in pixels.
int drawSmallOverlayText(Picture out, int left, int top, std::string_view sjis, std::uint32_t ink,
                         const ImageInFront& inFront = {});
// The width in pixels that drawSmallOverlayText gives `sjis`, drawing nothing.
int smallTextWidth(std::string_view sjis);

}  // namespace lapo
