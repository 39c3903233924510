// The graphics plane: drawing, capture, exclusive-or images and the palette.
#include "machine/graphics_plane.h"

#include <gtest/gtest.h>

namespace lapo {
namespace {

int countColour(const GraphicsPlane& plane, int colour) {
  int count = 0;
  for (const ColourNumber pixel : plane.pixels()) count += pixel == colour;
  return count;
}

TEST(GraphicsPlane, BoxOutlineAndFilledBoxIncludeTheirCorners) {
  GraphicsPlane plane;
  plane.box(1, 1, 639, 260, 6);
  plane.filledBox(2, 266, 638, 398, 15);
  EXPECT_EQ(plane.pixel(1, 1), 6);
  EXPECT_EQ(plane.pixel(639, 260), 6);
  EXPECT_EQ(plane.pixel(320, 1), 6);
  EXPECT_EQ(plane.pixel(1, 130), 6);
  EXPECT_EQ(plane.pixel(2, 2), 0);  // outline only
  EXPECT_EQ(plane.pixel(0, 0), 0);
  EXPECT_EQ(countColour(plane, 6), 2 * 639 + 2 * 258);
  EXPECT_EQ(countColour(plane, 15), 637 * 133);
  EXPECT_EQ(plane.pixel(2, 266), 15);
  EXPECT_EQ(plane.pixel(638, 398), 15);
}

TEST(GraphicsPlane, LinesReachBothEnds) {
  struct Case {
    int x1, y1, x2, y2, pixels;
  };
  const Case cases[] = {
      {171, 21, 171, 61, 41}, {10, 5, 20, 5, 11}, {0, 0, 9, 9, 10},
      {9, 0, 0, 9, 10},       {5, 5, 5, 5, 1},    {0, 0, 20, 5, 21},
  };
  for (const Case& c : cases) {
    GraphicsPlane plane;
    plane.line(c.x1, c.y1, c.x2, c.y2, 4);
    EXPECT_EQ(plane.pixel(c.x1, c.y1), 4);
    EXPECT_EQ(plane.pixel(c.x2, c.y2), 4);
    EXPECT_EQ(countColour(plane, 4), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST(GraphicsPlane, PixelsOffTheScreenAreNeverWrittenAndReadAsMinusOne) {
  GraphicsPlane plane;
  plane.setPixel(-1, 0, 7);
  plane.setPixel(640, 10, 7);
  plane.setPixel(0, 400, 7);
  plane.filledBox(630, 390, 700, 450, 3);
  EXPECT_EQ(countColour(plane, 7), 0);
  EXPECT_EQ(countColour(plane, 3), 10 * 10);
  EXPECT_EQ(plane.pixel(-1, 0), -1);
  EXPECT_EQ(plane.pixel(639, 400), -1);
}

TEST(GraphicsPlane, CaptureCopiesExactlyAndDrawingTwiceRestores) {
  GraphicsPlane plane;
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 15; ++x) plane.setPixel(31 + x, 31 + y, (x * 3 + y) % 16);
  }
  const Image image = plane.capture(31, 31, 45, 45);
  ASSERT_EQ(image.width(), 15);
  ASSERT_EQ(image.height(), 15);
  EXPECT_EQ(image.at(4, 2), (4 * 3 + 2) % 16);

  GraphicsPlane target;
  target.filledBox(0, 0, 100, 100, 15);
  const GraphicsPlane before = target;
  target.drawImage(50, 50, image);
  EXPECT_EQ(target.pixel(50 + 4, 50 + 2), 15 ^ ((4 * 3 + 2) % 16));
  EXPECT_EQ(target.pixel(50, 50), 15);  // image value 0 leaves the plane alone
  target.drawImage(50, 50, image);
  EXPECT_EQ(target.pixels(), before.pixels());
}

TEST(GraphicsPlane, ImagesClipAtTheEdges) {
  GraphicsPlane plane;
  const Image image(3, 3, std::vector<ColourNumber>(9, 5));
  plane.drawImage(638, 398, image);
  plane.drawImage(-2, -2, image);
  EXPECT_EQ(countColour(plane, 5), 4 + 1);
}

TEST(Palette, DefaultsAndSetLevels) {
  Palette palette;
  EXPECT_EQ(palette.entry(0), (PaletteEntry{0, 0, 0}));
  EXPECT_EQ(palette.entry(8), (PaletteEntry{7, 7, 7}));
  EXPECT_EQ(palette.entry(14), (PaletteEntry{10, 10, 0}));
  EXPECT_EQ(palette.entry(15), (PaletteEntry{10, 10, 10}));
  palette.set(15, 0, 0, 4);
  EXPECT_EQ(palette.entry(15), (PaletteEntry{0, 0, 4}));
  palette.reset();
  EXPECT_EQ(palette.entry(15), (PaletteEntry{10, 10, 10}));
}

}  // namespace
}  // namespace lapo
