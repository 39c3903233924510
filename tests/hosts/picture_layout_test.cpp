// The picture's scale and place in the window.
#include "hosts/picture_layout.h"

#include <gtest/gtest.h>

namespace lapo {
namespace {

struct DesktopCase {
  int width, height;
  bool aspect;
  int scale;
};

TEST(DefaultScale, IsTheLargestWholeScaleUpToThreeThatFits) {
  const DesktopCase cases[] = {
      {3840, 2160, false, 3}, {1920, 1200, false, 3}, {1919, 1200, false, 2},
      {1920, 1199, false, 2}, {1280, 800, false, 2},  {1279, 800, false, 1},
      {800, 600, false, 1},   {320, 200, false, 1},   {1920, 1440, true, 3},
      {1920, 1439, true, 2},  {1920, 1200, true, 2},  {1280, 959, true, 1},
  };
  for (const DesktopCase& c : cases) {
    EXPECT_EQ(defaultScale(c.width, c.height, c.aspect), c.scale)
        << c.width << " x " << c.height << (c.aspect ? " aspect" : "");
  }
}

TEST(FittingScale, LowersAnAskedForScaleToTheLargestThatFits) {
  struct Case {
    int asked;
    DesktopCase desktop;  // its scale: what the window gets
  };
  const Case cases[] = {
      {3, {1872, 1032, false, 2}},  // a 1920 x 1080 desktop less the margin
      {16, {1872, 1032, false, 2}}, {16, {3792, 2112, false, 5}}, {2, {3792, 2112, false, 2}},
      {1, {320, 200, false, 1}},    {3, {600, 380, false, 1}},    {4, {2560, 1920, true, 4}},
      {4, {2560, 1919, true, 3}},   {5, {3200, 2000, false, 5}},  {6, {3200, 2000, false, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fittingScale(c.asked, c.desktop.width, c.desktop.height, c.desktop.aspect),
              c.desktop.scale)
        << c.asked << " on " << c.desktop.width << " x " << c.desktop.height;
  }
}

struct OutputCase {
  int width, height;
  bool aspect;
  PictureRect picture;
};

TEST(PictureRect, IsAWholeMultipleCentredWithBarsAround) {
  const OutputCase cases[] = {
      {640, 400, false, {0, 0, 640, 400}},
      {1280, 800, false, {0, 0, 1280, 800}},
      {1920, 1080, false, {320, 140, 1280, 800}},  // 3 x 400 is too tall for 1080
      {1300, 1000, false, {10, 100, 1280, 800}},
      {640, 480, true, {0, 0, 640, 480}},
      {1920, 1080, true, {320, 60, 1280, 960}},
      {2000, 1440, true, {40, 0, 1920, 1440}},
      // Smaller than scale 1: the largest picture of the same shape.
      {320, 400, false, {0, 100, 320, 200}},
      {640, 200, false, {160, 0, 320, 200}},
      {320, 480, true, {0, 120, 320, 240}},
  };
  for (const OutputCase& c : cases) {
    EXPECT_EQ(pictureRect(c.width, c.height, c.aspect), c.picture)
        << c.width << " x " << c.height << (c.aspect ? " aspect" : "");
  }
}

TEST(PictureScale, IsTheWholeScaleOfThePictureInTheOutputAndAtLeastOne) {
  const DesktopCase cases[] = {
      {640, 400, false, 1}, {1280, 800, false, 2}, {1279, 800, false, 1}, {1920, 1080, false, 2},
      {1280, 960, true, 2}, {1280, 800, true, 1},  {320, 200, false, 1},  {3840, 2400, false, 6},
  };
  for (const DesktopCase& c : cases) {
    EXPECT_EQ(pictureScale(c.width, c.height, c.aspect), c.scale)
        << c.width << " x " << c.height << (c.aspect ? " aspect" : "");
  }
}

// On a high-density display the window has more drawable pixels than window coordinates; the
// whole scale is chosen in drawable pixels, and the picture told in window coordinates.
TEST(PictureInWindow, IsThePictureDrawnInDrawablePixelsInWindowCoordinates) {
  struct Case {
    int windowWidth, windowHeight, drawableWidth, drawableHeight;
    bool aspect;
    PictureRect picture;
  };
  const Case cases[] = {
      {1300, 1000, 1300, 1000, false, {10, 100, 1280, 800}},  // as many pixels as coordinates
      // Twice as dense: 2000 x 1400 drawable pixels take scale 3 (1920 x 1200), where the
      // window's own 1000 x 700 would give scale 1.
      {1000, 700, 2000, 1400, false, {20, 50, 960, 600}},
      {1000, 700, 2000, 1400, true, {180, 110, 640, 480}},  // 4:3: scale 2, 1280 x 960
      // 1.25 as dense (Windows' default): 800 x 500 coordinates, 1000 x 625 drawable pixels,
      // scale 1 in drawable pixels (640 x 400), 512 x 320 in window coordinates.
      {800, 500, 1000, 625, false, {144, 89, 512, 320}},
      {640, 400, 0, 0, false, {0, 0, 640, 400}},  // no drawable size yet: the window's own
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        pictureInWindow(c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight, c.aspect),
        c.picture)
        << c.windowWidth << " x " << c.windowHeight << " in " << c.drawableWidth << " x "
        << c.drawableHeight;
  }
}

TEST(Prescale, RepeatsRowsUntilTheIntermediateIsAtLeastAsTallAsThePicture) {
  // 480 rows from 400: each row twice, 800 rows, then down to 480.
  EXPECT_EQ(prescaleFor({0, 0, 640, 480}).down, 2);
  EXPECT_EQ(prescaleFor({0, 0, 640, 480}).across, 1);
  // 960 rows: three times, 1200 rows.
  EXPECT_EQ(prescaleFor({0, 0, 1280, 960}).down, 3);
  EXPECT_EQ(prescaleFor({0, 0, 1280, 960}).across, 2);
  // 2400 rows from 400 are exactly six each: nothing is left to blend.
  EXPECT_EQ(prescaleFor({0, 0, 3200, 2400}).down, 6);
  EXPECT_EQ(prescaleFor({0, 0, 320, 240}).down, 1);
}

}  // namespace
}  // namespace lapo
