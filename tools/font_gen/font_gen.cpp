// Build-time font generator: reads the 8 x 16 and 16 x 16 bitmap fonts (gzipped PCF) and writes
// the C++ glyph table of the text layer, indexed by Shift-JIS code. The Shinonome fonts give every
// glyph they have; each character of CP932 they lack is drawn from a Unicode font of the same
// 16-pixel cell, and the tool tells how many codes of CP932 are left without a glyph.
//
// usage: lapo_font_gen OUTPUT.cpp ASCII.pcf.gz KANA.pcf.gz KANJI.pcf.gz FILL.pcf.gz

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/iconv_cp932.h"
#include "pcf_font.h"

namespace {

using lapo_tools::cp932Decodings;
using lapo_tools::fail;
using lapo_tools::GlyphBits;
using lapo_tools::Pair;
using lapo_tools::PcfFont;

// JIS X 0208 row/cell bytes (0x21-0x7E each) to the Shift-JIS code of the same character.
int jisToShiftJis(int j1, int j2) {
  const int lead = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  const int trail = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
  return lead * 256 + trail;
}

// Glyphs of the screen by Shift-JIS code.
std::map<int, GlyphBits> collectGlyphs(const PcfFont& ascii, const PcfFont& kana,
                                       const PcfFont& kanji) {
  std::map<int, GlyphBits> table;
  auto takeRange = [&](const PcfFont& font, int first, int last, int width) {
    for (int code = first; code <= last; ++code) {
      const auto found = font.glyphs().find(code);
      if (found == font.glyphs().end()) continue;
      if (found->second.width != width) {
        fail(font.path() + ": glyph " + std::to_string(code) + " is not " + std::to_string(width) +
             " wide");
      }
      table[code] = found->second;
    }
  };
  takeRange(ascii, 0x20, 0x7E, 8);
  takeRange(kana, 0xA1, 0xDF, 8);
  table[0x00] = GlyphBits{8, {}};  // a zero byte shows as a blank
  table[0x20] = GlyphBits{8, {}};

  for (const auto& [encoding, bits] : kanji.glyphs()) {
    const int j1 = encoding >> 8, j2 = encoding & 0xFF;
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) continue;
    if (bits.width != 16) fail(kanji.path() + ": a two-byte glyph is not 16 wide");
    table[jisToShiftJis(j1, j2)] = bits;
  }
  return table;
}

// No font draws these: the C0 and C1 controls, and the private-use characters that iconv gives
// the user-defined rows of CP932 (0xF040-0xF9FC).
bool drawable(std::uint32_t character) {
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return false;
  return character < 0xE000 || character > 0xF8FF;
}

// A glyph of `width` columns from the fill font: as it is when it fits the code's cell, and a
// narrow one (the fill font draws Roman numerals and some signs 8 wide) moved to the middle of
// a two-byte cell, its ink centred.
bool fitGlyph(const GlyphBits& source, int width, GlyphBits& fitted) {
  if (source.width == width) {
    fitted = source;
    return true;
  }
  if (source.width != 8 || width != 16) return false;
  std::uint16_t ink = 0;
  for (const auto row : source.rows) ink |= row;
  if (ink == 0) return false;
  const int first = std::countl_zero(ink);
  const int last = 15 - std::countr_zero(ink);
  const int shift = (16 - (last - first + 1)) / 2 - first;
  fitted.width = 16;
  for (std::size_t y = 0; y < fitted.rows.size(); ++y) {
    fitted.rows[y] = static_cast<std::uint16_t>(source.rows[y] >> shift);
  }
  return true;
}

struct Count {
  int drawable = 0;                 // codes of CP932 that stand for a character a font can draw
  int undrawable = 0;               // controls and private-use codes without a glyph
  int before = 0;                   // drawable codes without a glyph in the first fonts
  int sameCharacter = 0;            // filled with the first fonts' glyph of the same character
  int filled = 0;                   // filled from the fill font
  std::vector<std::uint32_t> left;  // drawable codes still without a glyph
};

// Fills each drawable code of CP932 that the table lacks: with the table's own glyph of the same
// character at another code, where there is one (CP932 has some characters twice, in the NEC and
// the IBM rows), else with the fill font's glyph of that character.
Count fillGaps(std::map<int, GlyphBits>& table, const PcfFont& fill) {
  const std::vector<Pair> codes = cp932Decodings();
  std::map<std::uint32_t, int> codeOf;  // a character's code with a glyph of the first fonts
  for (const Pair& pair : codes) {
    if (table.count(static_cast<int>(pair.from)) != 0) codeOf.emplace(pair.to, pair.from);
  }
  Count count;
  for (const Pair& pair : codes) {
    const int code = static_cast<int>(pair.from);
    if (!drawable(pair.to)) {
      if (table.count(code) == 0) ++count.undrawable;
      continue;
    }
    ++count.drawable;
    if (table.count(code) != 0) continue;
    ++count.before;
    const int width = code > 0xFF ? 16 : 8;
    const auto same = codeOf.find(pair.to);
    GlyphBits glyph;
    if (same != codeOf.end() && table.at(same->second).width == width) {
      table[code] = table.at(same->second);
      ++count.sameCharacter;
    } else if (const auto found = fill.glyphs().find(static_cast<int>(pair.to));
               found != fill.glyphs().end() && fitGlyph(found->second, width, glyph)) {
      table[code] = glyph;
      ++count.filled;
    } else {
      count.left.push_back(pair.from);
    }
  }
  return count;
}

void report(const Count& count, const std::string& fillPath) {
  const auto left = static_cast<int>(count.left.size());
  std::cout << "lapo_font_gen: CP932 codes without a glyph: " << count.before + count.undrawable
            << " before filling, " << left + count.undrawable << " after. Of the " << count.drawable
            << " codes of characters a font draws, " << count.before << " had none and " << left
            << " have none now (" << count.sameCharacter
            << " drawn as the same character at another code, " << count.filled << " from "
            << fillPath << "); the other " << count.undrawable
            << " are controls or user-defined (private use) and have none\n";
  char hex[8];
  for (const std::uint32_t code : count.left) {
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(code));
    std::cout << "lapo_font_gen: no glyph for " << hex << "\n";
  }
}

void writeTable(const std::string& path, const std::map<int, GlyphBits>& table,
                const std::vector<std::string>& sources) {
  std::array<int, 256> leadBlock{};
  int blockCount = 1;  // block 0 stays empty
  for (const auto& entry : table) {
    int& block = leadBlock[static_cast<std::size_t>(entry.first >> 8)];
    if (block == 0) block = blockCount++;
  }
  if (table.size() >= 0xFFFF || blockCount > 255) fail("too many glyphs for the index");

  std::vector<std::array<int, 256>> blocks(static_cast<std::size_t>(blockCount));
  for (auto& block : blocks) block.fill(0);
  int glyphNumber = 1;
  for (const auto& entry : table) {
    const auto block =
        static_cast<std::size_t>(leadBlock[static_cast<std::size_t>(entry.first >> 8)]);
    blocks[block][static_cast<std::size_t>(entry.first & 0xFF)] = glyphNumber++;
  }

  std::ofstream out(path, std::ios::trunc);
  if (!out) fail("cannot write " + path);
  out << "// The text layer's glyphs, generated by lapo_font_gen from\n";
  for (const auto& source : sources) out << "//   " << source << "\n";
  out << "// Do not edit: the build writes this file again.\n\n"
      << "#include \"machine/font_table.h\"\n\nnamespace lapo {\nnamespace {\n\n"
      << "const Glyph kGlyphs[] = {\n";
  char hex[8];
  for (const auto& [code, bits] : table) {
    out << "    {" << bits.width << ", {{";
    for (std::size_t r = 0; r < bits.rows.size(); ++r) {
      std::snprintf(hex, sizeof hex, "0x%04X", bits.rows[r]);
      out << (r ? "," : "") << hex;
    }
    std::snprintf(hex, sizeof hex, "%04X", code);
    out << "}}},  // " << hex << "\n";
  }
  out << "};\n\nconst std::uint8_t kLeadBlock[256] = {";
  for (std::size_t i = 0; i < leadBlock.size(); ++i) {
    out << (i % 16 ? " " : "\n    ") << leadBlock[i] << ",";
  }
  out << "\n};\n\nconst std::array<std::uint16_t, 256> kBlocks[] = {\n";
  for (const auto& block : blocks) {
    out << "    {{";
    for (std::size_t i = 0; i < block.size(); ++i) {
      out << (i % 16 ? " " : "\n        ") << block[i] << ",";
    }
    out << "\n    }},\n";
  }
  out << "};\n\n}  // namespace\n\n"
      << "constinit const FontTable kFontTable{kGlyphs, kLeadBlock, kBlocks};\n\n}  // namespace "
         "lapo\n";
  if (!out) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: lapo_font_gen OUTPUT.cpp ASCII.pcf.gz KANA.pcf.gz KANJI.pcf.gz "
                 "FILL.pcf.gz\n";
    return 2;
  }
  try {
    const PcfFont ascii(argv[2]);
    const PcfFont kana(argv[3]);
    const PcfFont kanji(argv[4]);
    const PcfFont fill(argv[5]);
    auto table = collectGlyphs(ascii, kana, kanji);
    // A font without most of JIS X 0208 would leave the screen texts in holes.
    if (table.size() < 6000) fail("only " + std::to_string(table.size()) + " glyphs found");
    report(fillGaps(table, fill), argv[5]);
    writeTable(argv[1], table, {argv[2], argv[3], argv[4], argv[5]});
  } catch (const std::exception& error) {
    std::cerr << "lapo_font_gen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
