// The glyph table built from the font package: every character the game prints has a glyph,
// each code finds the right one, and codes without a character find nothing.
#include "machine/font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "machine/charset.h"

namespace lapo {
namespace {

// Codes of each character of a Shift-JIS string.
std::vector<std::uint16_t> codesOf(std::string_view sjis) {
  std::vector<std::uint16_t> codes;
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto first = static_cast<std::uint8_t>(sjis[pos]);
    if (charLength(sjis, pos) == 2) {
      codes.push_back(
          static_cast<std::uint16_t>(first << 8 | static_cast<std::uint8_t>(sjis[pos + 1])));
      pos += 2;
    } else {
      codes.push_back(first);
      pos += 1;
    }
  }
  return codes;
}

bool blank(const Glyph& glyph) {
  for (const auto row : glyph.rows) {
    if (row != 0) return false;
  }
  return true;
}

std::set<int> inkRows(const Glyph& glyph) {
  std::set<int> rows;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      if (glyph.set(x, y)) rows.insert(y);
    }
  }
  return rows;
}

std::set<int> inkColumns(const Glyph& glyph) {
  std::set<int> columns;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      if (glyph.set(x, y)) columns.insert(x);
    }
  }
  return columns;
}

// Everything the game's screens print, ASCII included.
constexpr const char* kScreenTexts[] = {
    "ＬＡＰＯ",
    "ｺｰｽ",
    "登録",
    "再入力してください",
    "コース",
    "〃",
    "練習用",
    "　",
    "←→",
    "《",
    "》",
    "周",
    "平均",
    "トータル",
    "→",
    "ディスクに書き込むスペースがありません",
    (" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
     "abcdefghijklmnopqrstuvwxyz{|}~"),
};

TEST(FontTest, EveryScreenTextHasGlyphs) {
  for (const char* text : kScreenTexts) {
    SCOPED_TRACE(text);
    const std::string sjis = toShiftJis(text);
    for (const std::uint16_t code : codesOf(sjis)) {
      const Glyph* glyph = findGlyph(code);
      ASSERT_NE(glyph, nullptr) << std::hex << code;
      EXPECT_EQ(glyph->width, code > 0xFF ? 16 : 8) << std::hex << code;
      if (code != 0x20 && code != 0x8140) {
        EXPECT_FALSE(blank(*glyph)) << std::hex << code;
      }
    }
  }
}

TEST(FontTest, SpacesAndTheZeroByteAreBlank) {
  for (const std::uint16_t code :
       {std::uint16_t{0x00}, std::uint16_t{0x20}, std::uint16_t{0x8140}}) {
    const Glyph* glyph = findGlyph(code);
    ASSERT_NE(glyph, nullptr) << std::hex << code;
    EXPECT_TRUE(blank(*glyph)) << std::hex << code;
  }
}

TEST(FontTest, CodesWithoutCharacterHaveNoGlyph) {
  const std::uint16_t codes[] = {
      0x01,   0x1F,   0x7F,                            // control codes
      0x80,   0xA0,   0xFD,   0xFF, 0x81, 0x9F, 0xE0,  // lead bytes on their own
      0x817F, 0x81FD,                                  // trail bytes out of range
      0x8540, 0x889E,  // JIS rows 9 to 15 are empty, as is the start of row 16's lead
      0xEAA5, 0xEEED,  // past the last JIS X 0208 kanji, and the gap in the NEC-selected rows
      0xFC4C, 0xF040, 0xF9FC,  // past the last IBM kanji; the user-defined rows
      0x8100, 0x0100,
  };
  for (const std::uint16_t code : codes) EXPECT_EQ(findGlyph(code), nullptr) << std::hex << code;
}

// All the kana of rows 4 and 5, and each kana its own picture.
TEST(FontTest, KanaRowsAreComplete) {
  struct Range {
    std::uint16_t first;
    std::uint16_t last;
  };
  const Range ranges[] = {{0x829F, 0x82F1}, {0x8340, 0x8396}, {0x00A1, 0x00DF}};
  for (const Range& range : ranges) {
    std::set<std::array<std::uint16_t, 16>> pictures;
    int count = 0;
    for (int code = range.first; code <= range.last; ++code) {
      if (code == 0x837F) continue;  // no trail byte
      const Glyph* glyph = findGlyph(static_cast<std::uint16_t>(code));
      ASSERT_NE(glyph, nullptr) << std::hex << code;
      EXPECT_FALSE(blank(*glyph)) << std::hex << code;
      pictures.insert(glyph->rows);
      ++count;
    }
    EXPECT_EQ(static_cast<int>(pictures.size()), count);
  }
}

// The first level of kanji runs without a gap from 0x889F to 0x9872.
TEST(FontTest, FirstLevelKanjiAreComplete) {
  int count = 0;
  for (int lead = 0x88; lead <= 0x98; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const int code = lead << 8 | trail;
      if (trail == 0x7F || code < 0x889F || code > 0x9872) continue;
      const Glyph* glyph = findGlyph(static_cast<std::uint16_t>(code));
      ASSERT_NE(glyph, nullptr) << std::hex << code;
      EXPECT_EQ(glyph->width, 16);
      ++count;
    }
  }
  EXPECT_EQ(count, 2965);
  EXPECT_NE(findGlyph(0xEAA4), nullptr);  // the last kanji of the second level
}

// Glyphs whose shape is known: a wrong code-to-glyph mapping gives other shapes.
TEST(FontTest, StrokesLieWhereExpected) {
  struct Case {
    std::uint16_t code;
    bool horizontal;  // a single bar across, else a single bar down
    int minLength;
  };
  const Case cases[] = {
      {'-', true, 4},      {'_', true, 6}, {'|', false, 10}, {0xB0, true, 4},  // ｰ
      {0x88EA, true, 12},                                                      // 一
      {0x815B, true, 10},                                                      // ー
      {0x8162, false, 12},                                                     // ｜
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Glyph* glyph = findGlyph(c.code);
    ASSERT_NE(glyph, nullptr);
    const std::set<int> across = c.horizontal ? inkRows(*glyph) : inkColumns(*glyph);
    const std::set<int> along = c.horizontal ? inkColumns(*glyph) : inkRows(*glyph);
    ASSERT_FALSE(across.empty());
    EXPECT_LE(*across.rbegin() - *across.begin(), 1);
    EXPECT_GE(static_cast<int>(along.size()), c.minLength);
  }
}

TEST(FontTest, LettersAndKanaDiffer) {
  const std::string sjis = toShiftJis("AB漢字あア");
  std::set<std::array<std::uint16_t, 16>> pictures;
  const auto codes = codesOf(sjis);
  for (const std::uint16_t code : codes) pictures.insert(findGlyph(code)->rows);
  EXPECT_EQ(pictures.size(), codes.size());
}

}  // namespace
}  // namespace lapo
