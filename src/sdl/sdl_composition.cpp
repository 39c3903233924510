// The composition over the picture, drawn by the compositor.
#include "sdl/sdl_composition.h"

#include "machine/charset.h"

namespace lapo {

namespace {

constexpr std::uint32_t kCompositionInk = 0x00FFFFFF;

}  // namespace

void drawComposition(std::span<std::uint32_t, kComposedPixels> rgb, const TextLayer& text,
                     std::string_view utf8) {
  drawOverlayText(rgb, text.row(), text.column(), toShiftJisDropping(utf8), kCompositionInk, true);
}

}  // namespace lapo
