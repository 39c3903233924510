// The glyphs of the text layer: 8 x 16 for one-byte characters, 16 x 16 for two-byte ones,
// built into the program from a font package when it is compiled.
#pragma once

#include <array>
#include <cstdint>

namespace lapo {

struct Glyph {
  std::uint8_t width = 8;              // 8 or 16 pixels
  std::array<std::uint16_t, 16> rows;  // bit 15 is the leftmost pixel of a row
  bool set(int x, int y) const { return (rows[static_cast<std::size_t>(y)] >> (15 - x)) & 1u; }
};

// `code` is a one-byte character (0x00-0xFF) or a two-byte one as lead * 256 + trail.
// Nothing for a code that has no glyph.
const Glyph* findGlyph(std::uint16_t code);

}  // namespace lapo
