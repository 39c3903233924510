// Drawing tinted images and small text over a composed picture.
#include "machine/overlay_marks.h"

#include "machine/charset.h"
#include "machine/font.h"

namespace lapo {

namespace {

void plot(Picture out, int x, int y, std::uint32_t ink, const ImageInFront& inFront) {
  if (GraphicsPlane::onScreen(x, y) && !inFront.inks(x, y)) {
    out[static_cast<std::size_t>(y * kScreenWidth + x)] = ink;
  }
}

bool anyOfTwoByTwo(const Glyph& glyph, int x, int y) {
  return glyph.set(2 * x, 2 * y) || glyph.set(2 * x + 1, 2 * y) || glyph.set(2 * x, 2 * y + 1) ||
         glyph.set(2 * x + 1, 2 * y + 1);
}

// Each character of `sjis` in turn, with its glyph (or none) and its small width.
template <typename Each>
void forEachSmallCharacter(std::string_view sjis, Each each) {
  for (std::size_t pos = 0; pos < sjis.size();) {
    const int length = charLength(sjis, pos);
    const Glyph* glyph = findGlyph(charCode(sjis, pos, length));
    each(glyph, (glyph != nullptr ? glyph->width : 8 * length) / 2);
    pos += static_cast<std::size_t>(length);
  }
}

void drawSmallGlyph(Picture out, const Glyph& glyph, int left, int top, std::uint32_t ink,
                    const ImageInFront& inFront) {
  for (int y = 0; y < kSmallTextHeight; ++y) {
    for (int x = 0; x < glyph.width / 2; ++x) {
      if (anyOfTwoByTwo(glyph, x, y)) plot(out, left + x, top + y, ink, inFront);
    }
  }
}

}  // namespace

void drawTintedOverlayImage(Picture out, int left, int top, const Image& image,
                            const Palette& palette, std::uint32_t tint,
                            const ImageInFront& inFront) {
  forEachOverlaidPixel(
      out, left, top, image, inFront, [&palette, tint](std::uint32_t& shown, ColourNumber colour) {
        shown = halfAndHalf(shown, halfAndHalf(paletteShade(palette, colour & 15), tint));
      });
}

int drawSmallOverlayText(Picture out, int left, int top, std::string_view sjis, std::uint32_t ink,
                         const ImageInFront& inFront) {
  int x = left;
  forEachSmallCharacter(sjis, [&](const Glyph* glyph, int width) {
    if (glyph != nullptr) drawSmallGlyph(out, *glyph, x, top, ink, inFront);
    x += width;
  });
  return x - left;
}

int smallTextWidth(std::string_view sjis) {
  int width = 0;
  forEachSmallCharacter(sjis, [&width](const Glyph* /*glyph*/, int each) { width += each; });
  return width;
}

}  // namespace lapo
