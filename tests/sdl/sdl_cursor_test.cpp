// The text cursor the window host shows while a name is typed: where it stands, when it blinks,
// and what it does to the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "overlays/typing_overlay.h"

namespace lapo {
namespace {

TEST(TextCursor, StandsWhereTheNextCharacterGoes) {
  struct Case {
    int row, column;  // the text layer's cursor
    CellPlace cell;
  };
  const Case cases[] = {
      {21, 16, {21, 16}}, {1, 1, {1, 1}},
      {3, 80, {3, 80}},   {3, 81, {4, 1}},  // after column 80 the next row
      {25, 81, {25, 80}},                   // on the last row its last cell
  };
  for (const Case& c : cases) {
    TextLayer text;
    text.locate(c.row, 1);
    text.print(std::string(static_cast<std::size_t>(c.column - 1), 'x'));
    EXPECT_EQ(cursorCell(text), c.cell) << c.row << "," << c.column;
  }
}

TEST(TextCursor, BlinksOnForTheFirstHalfOfEachPeriodFromTheLastKey) {
  const std::int64_t half = kCursorBlinkMillis / 2;
  const std::vector<std::pair<std::int64_t, bool>> cases = {
      {0, true},
      {half - 1, true},
      {half, false},
      {kCursorBlinkMillis - 1, false},
      {kCursorBlinkMillis, true},
      {5 * kCursorBlinkMillis + half, false},
  };
  for (const auto& [millis, shown] : cases) EXPECT_EQ(cursorShown(millis), shown) << millis;
}

TEST(TextCursor, InvertsItsCellAndNothingElse) {
  std::vector<std::uint32_t> pixels(kComposedPixels, 0x00102030);
  const Picture rgb(pixels.data(), kComposedPixels);
  drawTextCursor(rgb, {21, 16});
  const int left = 15 * kCellWidth;
  const int top = 20 * kCellHeight;
  int inverted = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inCell = x >= left && x < left + kCellWidth && y >= top && y < top + kCellHeight;
      const std::uint32_t shown = pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
      EXPECT_EQ(shown, inCell ? 0x00EFDFCFu : 0x00102030u) << x << "," << y;
      if (shown != 0x00102030u) ++inverted;
    }
  }
  EXPECT_EQ(inverted, kCellWidth * kCellHeight);
  drawTextCursor(rgb, {21, 16});  // drawn twice, it is gone
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x00102030u), kComposedPixels);
}

}  // namespace
}  // namespace lapo
