// Glyph lookup over the table generated from the font package at build time.
#include "machine/font.h"

#include "machine/font_table.h"

namespace lapo {

const Glyph* findGlyph(std::uint16_t code) {
  const std::uint8_t block = kFontTable.leadBlock[code >> 8];
  const std::uint16_t number = kFontTable.blocks[block][code & 0xFFu];
  return number == 0 ? nullptr : &kFontTable.glyphs[number - 1u];
}

}  // namespace lapo
