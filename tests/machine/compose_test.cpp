// The composed screen: the plane through the palette, glyph pixels in the digital text colours,
// the graphics showing through everything else.
#include "machine/compose.h"

#include <gtest/gtest.h>

#include <memory>

#include "machine/charset.h"
#include "machine/font.h"

namespace lapo {
namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

class ComposeTest : public ::testing::Test {
 protected:
  void compose() { composeScreen(plane_, palette_, text_, *screen_); }
  std::uint32_t shown(int x, int y) const {
    return (*screen_)[static_cast<std::size_t>(y * kScreenWidth + x)];
  }
  void print(int row, int column, int colour, const char* utf8) {
    text_.locate(row, column);
    text_.setColour(colour);
    text_.print(toShiftJis(utf8));
  }

  // Checks every pixel of the cells from (row, column) on: glyph pixels in `ink`, the rest in
  // `paper`. Returns how many glyph pixels there were.
  int expectCells(int row, int column, const Glyph& glyph, std::uint32_t ink,
                  std::uint32_t paper) const {
    int inked = 0;
    const int left = (column - 1) * kCellWidth;
    const int top = (row - 1) * kCellHeight;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < glyph.width; ++x) {
        const bool set = glyph.set(x, y);
        inked += set;
        EXPECT_EQ(shown(left + x, top + y), set ? ink : paper) << "x " << x << " y " << y;
      }
    }
    return inked;
  }

  GraphicsPlane plane_;
  Palette palette_;
  TextLayer text_;
  std::unique_ptr<std::array<std::uint32_t, kComposedPixels>> screen_ =
      std::make_unique<std::array<std::uint32_t, kComposedPixels>>();
};

TEST_F(ComposeTest, EachColourShowsItsPaletteShade) {
  // Levels worked by hand: L shows as L * 17 (0x11 per step).
  struct Entry {
    int colour, red, green, blue;
    std::uint32_t shade;
  };
  const Entry entries[] = {
      {0, 0, 0, 0, 0x000000},    {1, 15, 8, 0, 0xFF8800},   {2, 1, 2, 3, 0x112233},
      {3, 0, 0, 15, 0x0000FF},   {4, 4, 5, 6, 0x445566},    {5, 7, 8, 9, 0x778899},
      {6, 10, 11, 12, 0xAABBCC}, {7, 13, 14, 15, 0xDDEEFF}, {8, 15, 15, 15, 0xFFFFFF},
      {9, 0, 15, 0, 0x00FF00},   {10, 15, 0, 0, 0xFF0000},  {11, 3, 3, 3, 0x333333},
      {12, 6, 0, 9, 0x660099},   {13, 12, 1, 1, 0xCC1111},  {14, 2, 14, 2, 0x22EE22},
      {15, 9, 9, 0, 0x999900},
  };
  for (const Entry& e : entries) {
    palette_.set(e.colour, e.red, e.green, e.blue);
    plane_.setPixel(100 + e.colour, 200, e.colour);
  }
  compose();
  for (const Entry& e : entries) {
    EXPECT_EQ(shown(100 + e.colour, 200), e.shade) << "colour " << e.colour;
  }
  EXPECT_EQ(shown(0, 0), 0x000000u);
  EXPECT_EQ(shown(639, 399), 0x000000u);
}

TEST_F(ComposeTest, ChangingThePaletteChangesOnlyHowAColourLooks) {
  plane_.filledBox(0, 0, 639, 399, 5);
  palette_.set(5, 0, 0, 15);
  compose();
  EXPECT_EQ(shown(320, 200), 0x0000FFu);
  palette_.set(5, 15, 0, 0);
  compose();
  EXPECT_EQ(shown(320, 200), 0xFF0000u);
  EXPECT_EQ(plane_.pixel(320, 200), 5);
}

TEST_F(ComposeTest, GlyphPixelsTakeTheTextColour) {
  plane_.filledBox(0, 0, 639, 399, 3);
  palette_.set(3, 1, 2, 3);
  const std::uint32_t paper = 0x112233;
  struct Case {
    int colour;
    std::uint32_t ink;
  };
  const Case cases[] = {{2, kRed}, {4, kGreen}, {7, kWhite}, {1, kBlue}, {0, 0x000000}};
  int column = 1;
  for (const Case& c : cases) print(3, column += 2, c.colour, "A");
  compose();
  const Glyph& glyph = *findGlyph('A');
  column = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    EXPECT_GT(expectCells(3, column += 2, glyph, c.ink, paper), 0);
  }
}

TEST_F(ComposeTest, BlankCellsShowTheGraphics) {
  for (int x = 0; x < kScreenWidth; ++x) plane_.line(x, 0, x, 399, x % 16);
  print(1, 1, 7, "  ");            // spaces
  print(2, 1, 7, "\xE3\x80\x80");  // a full-width space
  text_.locate(3, 1);
  text_.print(std::string("\x81\0", 2));  // a lone lead byte and a zero byte
  compose();
  const Palette defaults;
  for (int y = 0; y < 3 * kCellHeight; ++y) {
    for (int x = 0; x < 2 * kCellWidth; ++x) {
      const PaletteEntry& e = defaults.entry(x % 16);
      const std::uint32_t shade = (e.red * 17u) << 16 | (e.green * 17u) << 8 | e.blue * 17u;
      ASSERT_EQ(shown(x, y), shade) << "x " << x << " y " << y;
    }
  }
}

TEST_F(ComposeTest, TwoByteCharacterSpansTwoCells) {
  print(2, 10, 4, "一");
  print(25, 79, 2, "漢");  // the last two cells of the screen
  compose();
  const int inkedOne = expectCells(2, 10, *findGlyph(0x88EA), kGreen, 0x000000);
  EXPECT_GE(inkedOne, 12);
  int rightHalf = 0;
  for (int x = 80; x < 88; ++x) rightHalf += shown(x, 23) == kGreen;
  EXPECT_GT(rightHalf, 4);  // the stroke goes on into the second cell
  EXPECT_GT(expectCells(25, 79, *findGlyph(0x8ABF), kRed, 0x000000), 20);
  // The cells beside it are untouched.
  for (int y = 16; y < 32; ++y) {
    EXPECT_EQ(shown(71, y), 0u);
    EXPECT_EQ(shown(88, y), 0u);
  }
}

// A host's box covers exactly its pixels, cut at the screen's edges, and nothing else.
TEST_F(ComposeTest, AnOverlayBoxFillsItsPixelsAndIsCutAtTheEdges) {
  struct BoxCase {
    int x, y, width, height;
    int left, top, right, bottom;  // the pixels that must change, ends excluded
  };
  const BoxCase cases[] = {
      {100, 50, 20, 10, 100, 50, 120, 60},
      {-5, -3, 10, 6, 0, 0, 5, 3},                                             // top-left corner
      {630, 395, 40, 40, 630, 395, kScreenWidth, kScreenHeight},               // bottom-right
      {0, 0, kScreenWidth, kScreenHeight, 0, 0, kScreenWidth, kScreenHeight},  // the whole screen
      {200, 100, 0, 30, 0, 0, 0, 0},                                           // empty
  };
  for (const BoxCase& c : cases) {
    screen_->fill(kBlue);
    fillOverlayBox(*screen_, c.x, c.y, c.width, c.height, kWhite);
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        wrong += shown(x, y) != (inside ? kWhite : kBlue);
      }
    }
    EXPECT_EQ(wrong, 0) << "box at " << c.x << "," << c.y << " size " << c.width << "x" << c.height;
  }
}

// A see-through image: half its shade and half the picture beneath, only where the image's
// colour is not 0, cut at the screen's edges.
TEST_F(ComposeTest, AnOverlayImageShowsHalfItsShadeOverThePicture) {
  palette_.set(9, 15, 15, 15);  // white
  palette_.set(10, 0, 15, 0);   // green
  plane_.filledBox(0, 0, 639, 399, 10);
  compose();
  // Colour 9 left, 0 right, on each of its two rows.
  const Image image(2, 2, {9, 0, 9, 0});
  struct Case {
    int left, top;
    int x, y;  // a pixel of the screen
    std::uint32_t expected;
  };
  const Case cases[] = {
      {100, 50, 100, 50, 0x7FFE7F},  // white half over green, each half rounded down
      {100, 50, 100, 51, 0x7FFE7F},
      {100, 50, 101, 50, kGreen},  // colour 0 leaves the picture alone
      {100, 50, 99, 50, kGreen},   // beside the image
      {-1, -1, 0, 0, kGreen},      // its only drawn pixel on the screen is the lower-left's
      {639, 399, 639, 399, 0x7FFE7F},
      {-1, 398, 0, 399, kGreen},
  };
  for (const Case& c : cases) {
    compose();
    drawOverlayImage(*screen_, c.left, c.top, image, palette_);
    EXPECT_EQ(shown(c.x, c.y), c.expected) << c.left << "," << c.top << " at " << c.x << "," << c.y;
  }
  // Drawn twice, it goes on towards its own shade; the plane never sees it.
  compose();
  drawOverlayImage(*screen_, 10, 10, image, palette_);
  drawOverlayImage(*screen_, 10, 10, image, palette_);
  EXPECT_EQ(shown(10, 10), 0xBEFEBEu);
  EXPECT_EQ(plane_.pixel(10, 10), 10);
}

}  // namespace
}  // namespace lapo
