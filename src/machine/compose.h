// What the screen shows: the graphics plane through the palette, the text layer drawn over it,
// and the text a host may draw over that.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

#include "machine/graphics_plane.h"
#include "machine/text_layer.h"

namespace lapo {

inline constexpr int kComposedPixels = kScreenWidth * kScreenHeight;
// A composed picture of the whole screen, one 0x00RRGGBB word a pixel, rows from the top.
using Picture = std::span<std::uint32_t, kComposedPixels>;
using PictureView = std::span<const std::uint32_t, kComposedPixels>;

// One 0x00RRGGBB word per pixel, rows from the top. A palette level L shows as L * 17; a set
// glyph pixel shows in its cell's text colour (bit 0 blue, bit 1 red, bit 2 green), every
// other pixel, blank cells included, shows the graphics behind.
void composeScreen(const GraphicsPlane& plane, const Palette& palette, const TextLayer& text,
                   Picture out);

// What a composed picture was composed from: the versions of the plane's rows and of the text
// layer's cells, and the palette. Nothing composed yet when `composed` is false.
struct ComposedFrom {
  std::uint64_t planeVersion = 0;
  std::uint64_t textVersion = 0;
  Palette palette;
  bool composed = false;
};
// The pixel rows a compose wrote, row 0 at the top.
using ComposedRows = std::bitset<kScreenHeight>;

// Calls `band(first, end)` for each run of marked rows, top first; `end` is the row after it.
template <typename Band>
void forEachBand(const ComposedRows& rows, Band band) {
  for (int y = 0; y < kScreenHeight;) {
    if (!rows.test(static_cast<std::size_t>(y))) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < kScreenHeight && rows.test(static_cast<std::size_t>(y))) ++y;
    band(first, y);
  }
}

// Brings `out`, composed as `from` tells, up to date: composes again only the plane rows and
// the text cells that changed since, or the whole screen when the palette changed or nothing
// was composed yet. The picture is then exactly what composeScreen draws. Moves `from` on and
// returns the rows written. The `stale` rows are composed again whatever changed: a host drew
// over them.
ComposedRows composeChanges(const GraphicsPlane& plane, const Palette& palette,
                            const TextLayer& text, ComposedFrom& from, Picture out,
                            const ComposedRows& stale = {});

// The rows from `top` on, `height` of them, cut at the screen's edges: where something drawn over
// the picture lies, so that a host shows those rows and puts them back afterwards.
ComposedRows pixelRows(int top, int height);

// What colour number `colour` (0-15) looks like through `palette`, as 0x00RRGGBB.
std::uint32_t paletteShade(const Palette& palette, int colour);

// Text a host draws over a composed picture (an input method's composition, a notice); it never
// enters the text layer. Each character of `sjis` from (row, column) on, in `ink`, as far as
// the screen's right edge; with a line along the bottom of each glyph when `underlined`.
void drawOverlayText(Picture out, int row, int column, std::string_view sjis, std::uint32_t ink,
                     bool underlined);

// A filled box a host draws over a composed picture (the back of a notice), `width` x `height`
// pixels from (x, y), cut at the screen's edges.
void fillOverlayBox(Picture out, int x, int y, int width, int height, std::uint32_t colour);

// An image of the plane where it stands, which stays in front of what is drawn over the
// picture (the player's car, in front of a ghost): none when `image` is null.
struct ImageInFront {
  const Image* image = nullptr;
  int left = 0;
  int top = 0;

  // Whether the image has ink (a colour number other than 0) at the screen's pixel (x, y).
  bool inks(int x, int y) const {
    if (image == nullptr || x < left || y < top) return false;
    return x - left < image->width() && y - top < image->height() &&
           image->at(x - left, y - top) != 0;
  }
};

// Half of each channel of both, added: the low bit of each channel is dropped first.
constexpr std::uint32_t halfAndHalf(std::uint32_t a, std::uint32_t b) {
  return ((a >> 1) & 0x7F7F7Fu) + ((b >> 1) & 0x7F7F7Fu);
}

// Calls `mix(shown, colour)` for each pixel of `image`, its top-left corner at (left, top), whose
// colour number is not 0, that is on the screen and not behind the ink of `inFront`; `shown` is
// the picture's pixel beneath it.
template <typename Mix>
void forEachOverlaidPixel(Picture out, int left, int top, const Image& image,
                          const ImageInFront& inFront, Mix mix) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const ColourNumber colour = image.at(x, y);
      if (colour == 0 || !GraphicsPlane::onScreen(left + x, top + y) ||
          inFront.inks(left + x, top + y))
        continue;
      mix(out[static_cast<std::size_t>((top + y) * kScreenWidth + left + x)], colour);
    }
  }
}

// An image a host or the program draws over a composed picture, see-through (a ghost); it never
// enters the plane. Each pixel of the image whose colour number is not 0 shows half its palette
// shade and half what lies beneath, with the image's top-left corner at (left, top); what
// falls off the screen, and what lies behind the ink of `inFront`, is left as it is.
void drawOverlayImage(Picture out, int left, int top, const Image& image, const Palette& palette,
                      const ImageInFront& inFront = {});

}  // namespace lapo
