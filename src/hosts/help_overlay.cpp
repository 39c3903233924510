// The help notice: one line a control, the keyboard's key and the gamepad's button side by side.
#include "hosts/help_overlay.h"

#include <string_view>

#include "hosts/notice_box.h"

namespace lapo {

namespace {

constexpr int kFirstRow = 5;
constexpr int kFirstColumn = 8;
constexpr int kWidth = 66;

constexpr std::string_view kHelpLines[] = {
    "                 KEYBOARD          GAMEPAD",
    "",
    "steer            1 left, 3 right   d-pad or left stick",
    "gears 1 to 4     s  d  f  g        A  B  X  Y",
    "start the race   s                 Start",
    "quit, or restart q                 Back",
    "choose in menus  0 to 9            d-pad up or down opens the chooser:",
    "                                   d-pad picks a digit, A sends it,",
    "                                   B closes it",
    "pause            Pause (or leave the window)",
    "full screen      F11 or Alt+Enter",
    "ghost car        F2 (with --ghost)",
    "this help        F1",
    "",
    "                 Any key or button goes on.",
};

constexpr int kLineCount = static_cast<int>(std::size(kHelpLines));

}  // namespace

ComposedRows drawHelpOverlay(std::span<std::uint32_t, kComposedPixels> rgb) {
  const ComposedRows rows = drawNoticeBox(
      rgb, {kFirstRow, kFirstRow + kLineCount - 1, kFirstColumn, kFirstColumn + kWidth - 1});
  for (int line = 0; line < kLineCount; ++line) {
    drawOverlayText(rgb, kFirstRow + line, kFirstColumn, kHelpLines[static_cast<std::size_t>(line)],
                    kNoticeInk, false);
  }
  return rows;
}

}  // namespace lapo
