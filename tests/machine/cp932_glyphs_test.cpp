// Every character of CP932 a name can hold draws: the NEC row 13 and both sets of IBM
// extensions, which the first font lacks, show with ink in each of their cells on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/compose.h"
#include "machine/cp932_table.h"
#include "machine/font.h"

namespace lapo {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// No font draws the controls and the private-use characters of the user-defined rows.
bool drawable(std::uint32_t character) {
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return false;
  return character < 0xE000 || character > 0xF8FF;
}

bool blankCharacter(std::uint32_t character) {
  return character == 0x20 || character == 0x3000;
}

// 〝 and 〟 of row 13, and 丨 at its NEC-selected and its IBM code, as every font draws them.
bool drawnInOneHalf(std::uint16_t code) {
  return code == 0x8780 || code == 0x8781 || code == 0xED4C || code == 0xFA68;
}

using Screen = std::array<std::uint32_t, kComposedPixels>;

// How many of the two cells from (row, column) on, counted from 0, hold a pixel of text colour 7.
int inkedCells(const Screen& screen, int row, int column) {
  int cells = 0;
  for (int half = 0; half < 2; ++half) {
    bool inked = false;
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const int px = (column + half) * kCellWidth + x, py = row * kCellHeight + y;
        inked = inked || screen[static_cast<std::size_t>(py * kScreenWidth + px)] == kWhite;
      }
    }
    cells += inked;
  }
  return cells;
}

// The codes of CP932 from `first` to `last` that stand for a character.
std::vector<std::uint16_t> codesBetween(std::uint16_t first, std::uint16_t last) {
  std::vector<std::uint16_t> codes;
  for (const Cp932Pair& pair : kCp932Decoding) {
    if (pair.from >= first && pair.from <= last) codes.push_back(pair.from);
  }
  return codes;
}

TEST(Cp932Glyphs, EveryCharacterHasAGlyphOfItsWidth) {
  int drawn = 0;
  for (const Cp932Pair& pair : kCp932Decoding) {
    if (!drawable(pair.to)) continue;
    SCOPED_TRACE(::testing::Message() << std::hex << pair.from << " U+" << pair.to);
    const Glyph* glyph = findGlyph(pair.from);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->width, pair.from > 0xFF ? 16 : 8);
    std::uint16_t ink = 0;
    for (const auto row : glyph->rows) ink |= row;
    EXPECT_EQ(ink == 0, blankCharacter(pair.to));
    ++drawn;
  }
  EXPECT_GT(drawn, 7800) << "CP932 has some 7900 characters";
}

// A character that CP932 holds twice (in the NEC and the IBM rows, or in row 13 and in JIS X
// 0208) looks the same at both codes.
TEST(Cp932Glyphs, TheSameCharacterLooksTheSameAtBothCodes) {
  const std::uint16_t pairs[][2] = {
      {0xED40, 0xFA5C},  // 纊, NEC-selected and IBM
      {0xEEE0, 0xFBFC},  // 髙
      {0xEEEF, 0xFA40},  // ⅰ
      {0x8754, 0xFA4A},  // Ⅰ, row 13 and IBM
      {0x8790, 0x81E0},  // ≒, row 13 and JIS X 0208
      {0xFA54, 0x81CA},  // ￢
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(::testing::Message() << std::hex << pair[0] << " " << pair[1]);
    const Glyph* a = findGlyph(pair[0]);
    const Glyph* b = findGlyph(pair[1]);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->rows, b->rows);
  }
}

// Prints every character of a range on the text layer, 26 to a row with a blank cell between,
// composes the screen and looks for ink in both cells of each. Three characters are drawn in one
// half of their cell, as every font draws them: the double primes 〝 and 〟 in opposite corners,
// and 丨, one stroke down the middle.
TEST(Cp932Glyphs, TheRangesTheFirstFontLacksShowInkInEveryCell) {
  struct Range {
    const char* name;
    std::uint16_t first;
    std::uint16_t last;
    std::size_t characters;
  };
  const Range ranges[] = {
      {"NEC row 13", 0x8740, 0x879C, 83},
      {"NEC-selected IBM extensions", 0xED40, 0xEEFC, 374},
      {"IBM extensions", 0xFA40, 0xFC4B, 388},
  };
  for (const Range& range : ranges) {
    SCOPED_TRACE(range.name);
    const std::vector<std::uint16_t> codes = codesBetween(range.first, range.last);
    ASSERT_EQ(codes.size(), range.characters);
    auto at = [](std::size_t i) {
      return std::pair{static_cast<int>(i / 26), static_cast<int>(i % 26) * 3};
    };
    TextLayer text;
    text.setColour(7);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto [row, column] = at(i);
      text.locate(row + 1, column + 1);
      text.print(std::string{static_cast<char>(codes[i] >> 8), static_cast<char>(codes[i] & 0xFF)});
    }
    GraphicsPlane plane;
    const auto screen = std::make_unique<Screen>();
    composeScreen(plane, Palette{}, text, *screen);

    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto [row, column] = at(i);
      EXPECT_EQ(inkedCells(*screen, row, column), drawnInOneHalf(codes[i]) ? 1 : 2)
          << std::hex << codes[i];
    }
  }
}

}  // namespace
}  // namespace lapo
