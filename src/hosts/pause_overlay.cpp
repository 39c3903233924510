// The pause notice, in the middle of the screen.
#include "hosts/pause_overlay.h"

#include "hosts/notice_box.h"

namespace lapo {

namespace {

constexpr int kPauseRow = 13;
constexpr int kPauseColumn = 38;
constexpr char kPauseText[] = "PAUSE";

}  // namespace

void drawPauseOverlay(std::span<std::uint32_t, kComposedPixels> rgb) {
  constexpr int kLastColumn = kPauseColumn + static_cast<int>(sizeof kPauseText) - 2;
  drawNoticeBox(rgb, {kPauseRow, kPauseRow, kPauseColumn, kLastColumn});
  drawOverlayText(rgb, kPauseRow, kPauseColumn, kPauseText, kNoticeInk, false);
}

}  // namespace lapo
