// The pause notice, in the middle of the screen.
#include "overlays/pause_overlay.h"

#include "overlays/notice_box.h"

namespace lapo {

namespace {

constexpr int kPauseRow = 13;
constexpr int kPauseColumn = 38;
constexpr char kPauseText[] = "PAUSE";

}  // namespace

ComposedRows drawPauseOverlay(Picture rgb) {
  constexpr int kLastColumn = kPauseColumn + static_cast<int>(sizeof kPauseText) - 2;
  const ComposedRows rows = drawNoticeBox(rgb, {kPauseRow, kPauseRow, kPauseColumn, kLastColumn});
  drawOverlayText(rgb, kPauseRow, kPauseColumn, kPauseText, kNoticeInk, false);
  return rows;
}

}  // namespace lapo
