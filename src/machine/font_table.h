// The glyph table generated from the font package when the program is built, and the index by
// character code that findGlyph looks through.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "machine/font.h"

namespace lapo {

// A code's glyph is glyphs[blocks[leadBlock[code >> 8]][code & 0xFF] - 1]; index 0 means no
// glyph, and block 0 holds no glyphs, so a lead byte without characters costs nothing.
struct FontTable {
  std::span<const Glyph> glyphs;
  std::span<const std::uint8_t, 256> leadBlock;
  std::span<const std::array<std::uint16_t, 256>> blocks;
};

extern const FontTable kFontTable;

}  // namespace lapo
