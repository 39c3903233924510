// Composing only what changed: the rows of the plane and the cells of the text layer that each
// change stamps, and a picture brought up to date that is always exactly the whole compose.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "machine/charset.h"
#include "machine/compose.h"

namespace lapo {
namespace {

using Pixels = std::vector<std::uint32_t>;

lapo::Picture view(Pixels& picture) {
  return lapo::Picture(picture.data(), kComposedPixels);
}

template <std::size_t kParts>
std::vector<std::size_t> changedSince(const ChangeStamps<kParts>& stamps, std::uint64_t version) {
  std::vector<std::size_t> parts;
  for (std::size_t i = 0; i < kParts; ++i) {
    if (stamps.changedSince(i, version)) parts.push_back(i);
  }
  return parts;
}

std::vector<std::size_t> range(std::size_t first, std::size_t last) {
  std::vector<std::size_t> parts;
  for (std::size_t i = first; i <= last; ++i) parts.push_back(i);
  return parts;
}

TEST(ChangeStamps, EachDrawingStampsTheRowsItTouched) {
  struct Case {
    const char* what;
    void (*draw)(GraphicsPlane&);
    std::vector<std::size_t> rows;
  };
  const Image car(15, 15, std::vector<ColourNumber>(225, 3));
  static const Image* carImage = nullptr;
  carImage = &car;
  const Case cases[] = {
      {"a pixel", [](GraphicsPlane& p) { p.setPixel(5, 7, 3); }, {7}},
      {"a pixel off the screen", [](GraphicsPlane& p) { p.setPixel(5, 400, 3); }, {}},
      {"a line upwards", [](GraphicsPlane& p) { p.line(0, 30, 10, 20, 1); }, range(20, 30)},
      {"a box", [](GraphicsPlane& p) { p.box(10, 100, 20, 103, 1); }, range(100, 103)},
      {"a filled box cut at the edge", [](GraphicsPlane& p) { p.filledBox(0, 390, 9, 420, 2); },
       range(390, 399)},
      {"the car", [](GraphicsPlane& p) { p.drawImage(31, 31, *carImage); }, range(31, 45)},
      {"an image off to the left", [](GraphicsPlane& p) { p.drawImage(-20, 31, *carImage); }, {}},
      {"a clear", [](GraphicsPlane& p) { p.clear(); }, range(0, 399)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GraphicsPlane plane;
    const std::uint64_t before = plane.rowChanges().version();
    c.draw(plane);
    EXPECT_EQ(changedSince(plane.rowChanges(), before), c.rows);
  }
}

TEST(ChangeStamps, EachPrintStampsTheCellsItAltered) {
  struct Case {
    const char* what;
    void (*before)(TextLayer&);  // what stands on the layer first
    void (*print)(TextLayer&);
    std::vector<std::size_t> cells;  // (row - 1) * 80 + column - 1
  };
  const auto nothing = [](TextLayer&) {};
  const auto clock = [](TextLayer& t) { t.locate(20, 5), t.print("12.34"); };
  const Case cases[] = {
      {"the clock", nothing, clock, range(1524, 1528)},
      {"the clock printed again", clock, clock, {}},
      {"the clock one digit on",
       clock,
       [](TextLayer& t) { t.locate(20, 5), t.print("12.35"); },
       {1528}},
      {"the same text in another colour", clock,
       [](TextLayer& t) { t.setColour(2), t.locate(20, 5), t.print("12"); }, range(1524, 1525)},
      {"a locate alone", nothing, [](TextLayer& t) { t.locate(3, 3); }, {}},
      {"a kanji over a kanji's trail", [](TextLayer& t) { t.locate(2, 1), t.print("\x93\x6f"); },
       [](TextLayer& t) { t.locate(2, 2), t.print("\x93\x6f"); }, range(80, 82)},
      {"a Backspace", [](TextLayer& t) { t.locate(1, 1), t.print("abcd"); },
       [](TextLayer& t) { t.eraseBack(2); }, range(2, 3)},
      {"a Backspace over blanks",
       nothing,
       [](TextLayer& t) { t.locate(1, 5), t.eraseBack(2); },
       {}},
      {"a scroll", nothing, [](TextLayer& t) { t.locate(25, 1), t.lineEnd(); }, range(0, 1999)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextLayer text;
    c.before(text);
    const std::uint64_t before = text.cellChanges().version();
    c.print(text);
    EXPECT_EQ(changedSince(text.cellChanges(), before), c.cells);
  }
}

// A race frame: the car moved and the clock printed. Only their rows are composed again.
TEST(ComposeChanges, ARaceFrameComposesOnlyTheCarAndTheClockRows) {
  GraphicsPlane plane;
  Palette palette;
  TextLayer text;
  Pixels picture(kComposedPixels);
  ComposedFrom from;
  EXPECT_EQ(composeChanges(plane, palette, text, from, view(picture)).count(), 400u);
  const Image car(15, 15, std::vector<ColourNumber>(225, 3));
  plane.drawImage(100, 120, car);
  plane.drawImage(102, 120, car);
  text.locate(20, 30);
  text.print(" 12.34 ");
  const ComposedRows rows = composeChanges(plane, palette, text, from, view(picture));
  ComposedRows expected;
  for (int y = 120; y < 135; ++y) expected.set(static_cast<std::size_t>(y));
  for (int y = 19 * 16; y < 20 * 16; ++y) expected.set(static_cast<std::size_t>(y));
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(composeChanges(plane, palette, text, from, view(picture)).count(), 0u);
  palette.set(3, 15, 0, 0);
  EXPECT_EQ(composeChanges(plane, palette, text, from, view(picture)).count(), 400u);
}

// What a host drew over the picture goes when its rows are composed again as stale, and only
// they are.
TEST(ComposeChanges, StaleRowsAreComposedAgain) {
  GraphicsPlane plane;
  Palette palette;
  TextLayer text;
  text.locate(3, 1);
  text.print("LAPO");
  Pixels picture(kComposedPixels);
  ComposedFrom from;
  composeChanges(plane, palette, text, from, view(picture));
  const Pixels clean = picture;
  ComposedRows drawn = pixelRows(36, 12);
  EXPECT_EQ(drawn.count(), 12u);
  fillOverlayBox(view(picture), 0, 36, 640, 12, 0x00FF00FF);
  EXPECT_EQ(composeChanges(plane, palette, text, from, view(picture), drawn), drawn);
  EXPECT_EQ(picture, clean);
  EXPECT_EQ(pixelRows(390, 20).count(), 10u);  // cut at the bottom edge
  EXPECT_EQ(pixelRows(-5, 10).count(), 5u);
}

// Random drawing, printing and palette changes: after each few, the picture brought up to date
// is the whole compose pixel for pixel, and every pixel that differs from the picture before
// lies in a row the compose reported.
TEST(ComposeChanges, IsAlwaysExactlyTheWholeCompose) {
  std::mt19937 random(20261220);
  const auto below = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  const std::vector<std::string> texts = {
      "A", "12.34", toShiftJis("登録"), toShiftJis("ｺｰｽ"), toShiftJis("ＬＡＰＯ x"), "\x93", " "};
  GraphicsPlane plane;
  Palette palette;
  TextLayer text;
  Pixels picture(kComposedPixels);
  Pixels whole(kComposedPixels);
  ComposedFrom from;
  composeChanges(plane, palette, text, from, view(picture));
  for (int step = 0; step < 400; ++step) {
    for (int change = below(4); change >= 0; --change) {
      switch (below(9)) {
        case 0:
          plane.setPixel(below(640), below(400), below(16));
          break;
        case 1:
          plane.line(below(640), below(400), below(640), below(400), below(16));
          break;
        case 2:
          plane.filledBox(below(700) - 30, below(440) - 20, below(700) - 30, below(440) - 20,
                          below(16));
          break;
        case 3:
          plane.drawImage(below(660) - 10, below(420) - 10, Image(3, 2, {1, 2, 3, 4, 5, 6}));
          break;
        case 4:
        case 5:
          text.locate(below(25) + 1, below(80) + 1);
          text.setColour(below(8));
          text.print(texts[static_cast<std::size_t>(below(static_cast<int>(texts.size())))]);
          break;
        case 6:
          text.eraseBack(below(3) + 1);
          break;
        case 7:
          if (below(10) == 0) {
            text.locate(25, 1), text.lineEnd();
          } else {
            text.lineEnd();
          }
          break;
        case 8:
          if (below(8) == 0) palette.set(below(16), below(16), below(16), below(16));
          break;
      }
    }
    const Pixels before = picture;
    const ComposedRows rows = composeChanges(plane, palette, text, from, view(picture));
    composeScreen(plane, palette, text, view(whole));
    ASSERT_EQ(picture, whole) << "step " << step;
    for (int i = 0; i < kComposedPixels; ++i) {
      if (before[static_cast<std::size_t>(i)] != picture[static_cast<std::size_t>(i)]) {
        ASSERT_TRUE(rows.test(static_cast<std::size_t>(i / kScreenWidth))) << "step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace lapo
