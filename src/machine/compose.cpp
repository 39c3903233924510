// What the screen shows: every pixel of the plane through the palette, then the set pixels of
// each character's glyph in its text colour.
#include "machine/compose.h"

#include <algorithm>
#include <array>

#include "machine/charset.h"
#include "machine/font.h"

namespace lapo {
namespace {

using Shades = std::array<std::uint32_t, kColourCount>;

std::uint32_t rgb(unsigned red, unsigned green, unsigned blue) {
  return red << 16 | green << 8 | blue;
}

Shades paletteShades(const Palette& palette) {
  Shades shades{};
  for (int colour = 0; colour < kColourCount; ++colour) {
    shades[static_cast<std::size_t>(colour)] = paletteShade(palette, colour);
  }
  return shades;
}

// The text colours are the machine's eight digital colours, apart from the palette.
std::uint32_t textShade(int colour) {
  const auto on = [colour](int bit) { return (colour >> bit) & 1 ? 255u : 0u; };
  return rgb(on(1), on(2), on(0));
}

// The plane's pixels from `first` to `first + count` (indexes into the plane) through the
// palette.
void drawPlaneSpan(const GraphicsPlane& plane, const Shades& shades, int first, int count,
                   Picture out) {
  // Plain pointers keep this loop fast in unoptimised builds too.
  const ColourNumber* pixel = plane.pixels().data() + first;
  const std::uint32_t* shade = shades.data();
  std::uint32_t* shown = out.data() + first;
  for (int i = 0; i < count; ++i) shown[i] = shade[pixel[i] & 15u];
}

void drawPlane(const GraphicsPlane& plane, const Shades& shades, Picture out) {
  drawPlaneSpan(plane, shades, 0, kComposedPixels, out);
}

// The glyph lines drawn of a cell: all sixteen, or one for a single pixel row.
struct GlyphLines {
  int first = 0;
  int end = kCellHeight;
};

// One cell's share of a glyph: `half` 0 is the left eight pixels, 1 the right eight of a
// two-byte character.
void drawCell(const Glyph& glyph, int half, int row, int column, int colour, Picture out,
              GlyphLines lines = {}) {
  const std::uint32_t shade = textShade(colour);
  const int shift = 8 - 8 * half;
  std::uint32_t* cellTop =
      out.data() + (row - 1) * kCellHeight * kScreenWidth + (column - 1) * kCellWidth;
  for (int y = lines.first; y < lines.end; ++y) {
    const unsigned bits = (glyph.rows[static_cast<std::size_t>(y)] >> shift) & 0xFFu;
    if (bits == 0) continue;
    std::uint32_t* line = cellTop + y * kScreenWidth;
    for (int x = 0; x < kCellWidth; ++x) {
      if (bits & (0x80u >> x)) line[x] = shade;
    }
  }
}

// A two-byte character is drawn from its lead cell across both; each half keeps its own
// cell's colour. A lead without its trail, or a pair without a glyph, shows nothing.
// Draws the character that starts at `column`; returns the cells it takes (a lead without its
// trail takes one and shows nothing).
int drawCharacter(const TextLayer& text, int row, int column, Picture out, GlyphLines lines = {}) {
  const TextCell& cell = text.cell(row, column);
  if (cell.part == CellPart::kSingle) {
    if (const Glyph* glyph = findGlyph(cell.byte)) {
      drawCell(*glyph, 0, row, column, cell.colour, out, lines);
    }
  } else if (cell.part == CellPart::kLead && column < kTextColumns) {
    const TextCell& trail = text.cell(row, column + 1);
    if (trail.part != CellPart::kTrail) return 1;
    const auto code = static_cast<std::uint16_t>(cell.byte << 8 | trail.byte);
    if (const Glyph* glyph = findGlyph(code)) {
      drawCell(*glyph, 0, row, column, cell.colour, out, lines);
      drawCell(*glyph, 1, row, column + 1, trail.colour, out, lines);
    }
    return 2;
  }
  return 1;
}

void drawRow(const TextLayer& text, int row, Picture out, GlyphLines lines = {}) {
  for (int column = 1; column <= kTextColumns;) {
    column += drawCharacter(text, row, column, out, lines);
  }
}

// One pixel row again: the plane's row, then the text's glyph line over it.
void composePixelRow(const GraphicsPlane& plane, const Shades& shades, const TextLayer& text, int y,
                     Picture out) {
  drawPlaneSpan(plane, shades, y * kScreenWidth, kScreenWidth, out);
  const int line = y % kCellHeight;
  drawRow(text, y / kCellHeight + 1, out, {line, line + 1});
}

// One text cell again with the other half of its character: the plane behind, then the glyph.
void composeCell(const GraphicsPlane& plane, const Shades& shades, const TextLayer& text, int row,
                 int column, Picture out) {
  const CellPart part = text.cell(row, column).part;
  const int first = part == CellPart::kTrail && column > 1 ? column - 1 : column;
  const int last = part == CellPart::kLead && column < kTextColumns ? column + 1 : column;
  for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
    drawPlaneSpan(plane, shades, y * kScreenWidth + (first - 1) * kCellWidth,
                  (last - first + 1) * kCellWidth, out);
  }
  for (int at = first; at <= last;) at += drawCharacter(text, row, at, out);
}

// A whole glyph with its top-left corner at (left, top), cut at the right edge of the screen.
void drawGlyph(Picture out, const Glyph& glyph, int left, int top, std::uint32_t ink,
               bool underlined) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < glyph.width && left + x < kScreenWidth; ++x) {
      if (glyph.set(x, y) || (underlined && y == kCellHeight - 1)) {
        out[static_cast<std::size_t>((top + y) * kScreenWidth + left + x)] = ink;
      }
    }
  }
}

}  // namespace

// A level 0-15 spreads evenly over 0-255.
std::uint32_t paletteShade(const Palette& palette, int colour) {
  const PaletteEntry& entry = palette.entry(colour);
  return rgb((entry.red & 15u) * 17u, (entry.green & 15u) * 17u, (entry.blue & 15u) * 17u);
}

void drawOverlayText(Picture out, int row, int column, std::string_view sjis, std::uint32_t ink,
                     bool underlined) {
  const int top = (row - 1) * kCellHeight;
  for (std::size_t pos = 0; pos < sjis.size() && column <= kTextColumns;) {
    const int length = charLength(sjis, pos);
    const std::uint16_t code = charCode(sjis, pos, length);
    if (const Glyph* glyph = findGlyph(code)) {
      drawGlyph(out, *glyph, (column - 1) * kCellWidth, top, ink, underlined);
    }
    column += length;
    pos += static_cast<std::size_t>(length);
  }
}

ComposedRows pixelRows(int top, int height) {
  ComposedRows rows;
  for (int y = std::max(top, 0); y < std::min(top + height, kScreenHeight); ++y) {
    rows.set(static_cast<std::size_t>(y));
  }
  return rows;
}

void fillOverlayBox(Picture out, int x, int y, int width, int height, std::uint32_t colour) {
  const int left = std::max(x, 0);
  const int right = std::min(x + width, kScreenWidth);
  for (int row = std::max(y, 0); row < std::min(y + height, kScreenHeight); ++row) {
    for (int column = left; column < right; ++column) {
      out[static_cast<std::size_t>(row * kScreenWidth + column)] = colour;
    }
  }
}

void drawOverlayImage(Picture out, int left, int top, const Image& image, const Palette& palette,
                      const ImageInFront& inFront) {
  const Shades shades = paletteShades(palette);
  forEachOverlaidPixel(out, left, top, image, inFront,
                       [&shades](std::uint32_t& shown, ColourNumber colour) {
                         shown = halfAndHalf(shown, shades[colour & 15u]);
                       });
}

void composeScreen(const GraphicsPlane& plane, const Palette& palette, const TextLayer& text,
                   Picture out) {
  drawPlane(plane, paletteShades(palette), out);
  for (int row = 1; row <= kTextRows; ++row) drawRow(text, row, out);
}

ComposedRows composeChanges(const GraphicsPlane& plane, const Palette& palette,
                            const TextLayer& text, ComposedFrom& from, Picture out,
                            const ComposedRows& stale) {
  ComposedRows rows;
  if (!from.composed || !(palette == from.palette)) {
    composeScreen(plane, palette, text, out);
    rows.set();
  } else {
    const Shades shades = paletteShades(palette);
    for (int y = 0; y < kScreenHeight; ++y) {
      if (!stale.test(static_cast<std::size_t>(y)) &&
          !plane.rowChanges().changedSince(static_cast<std::size_t>(y), from.planeVersion))
        continue;
      composePixelRow(plane, shades, text, y, out);
      rows.set(static_cast<std::size_t>(y));
    }
    for (std::size_t i = 0; i < TextLayer::CellChanges::size(); ++i) {
      if (!text.cellChanges().changedSince(i, from.textVersion)) continue;
      const int row = static_cast<int>(i) / kTextColumns + 1;
      composeCell(plane, shades, text, row, static_cast<int>(i) % kTextColumns + 1, out);
      for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
        rows.set(static_cast<std::size_t>(y));
      }
    }
  }
  from = {plane.rowChanges().version(), text.cellChanges().version(), palette, true};
  return rows;
}

}  // namespace lapo
