// The F1 help: every line inside its box, every column clear of the next, the box on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/help_overlay.h"

namespace lapo {
namespace {

constexpr std::uint32_t kBehind = 0x00204060;
constexpr std::uint32_t kEdge = 0x00A0A0C0;

TEST(HelpOverlay, EveryColumnEndsABlankBeforeTheNext) {
  for (const HelpLine& line : helpLines()) {
    EXPECT_LT(line.label.size(), kHelpKeyColumn) << line.label;
    if (!line.button.empty()) {
      EXPECT_LT(kHelpKeyColumn + line.key.size(), kHelpButtonColumn) << line.key;
    }
  }
}

TEST(HelpOverlay, NamesTheGamepadsStartAsTheManualDoes) {
  const auto lines = helpLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const HelpLine& line) {
    return line.label == "start the race" && line.button == "A or Start";
  }));
}

// The help is drawn on the 640 x 400 picture, which every scale and the 4:3 look only stretch:
// what lies inside its box there lies inside it at any size.
TEST(HelpOverlay, DrawsItsTextInsideItsBoxAndItsBoxOnTheScreen) {
  std::vector<std::uint32_t> pixels(kComposedPixels, kBehind);
  const std::span<std::uint32_t, kComposedPixels> rgb(pixels.data(), kComposedPixels);
  drawHelpOverlay(rgb);
  int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (pixels[static_cast<std::size_t>(y * kScreenWidth + x)] != kEdge) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_LE(left, right);
  EXPECT_GT(left, 0);
  EXPECT_LT(right, kScreenWidth - 1);
  int ink = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::uint32_t shown = pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
      const bool inside = x > left + 1 && x < right - 1 && y > top + 1 && y < bottom - 1;
      if (!inside && shown != kEdge) {
        EXPECT_EQ(shown, kBehind) << x << "," << y;
      }
      if (shown == kNoticeInk) {
        ++ink;
        // the half cell between the text and the edge stays clear
        EXPECT_GE(x, left + kCellWidth / 2) << x << "," << y;
        EXPECT_LT(x, right + 1 - kCellWidth / 2) << x << "," << y;
      }
    }
  }
  EXPECT_GT(ink, 0);
}

}  // namespace
}  // namespace lapo
