// The composition over the picture, drawn by the compositor.
#include "overlays/typing_overlay.h"

#include "machine/charset.h"

namespace lapo {

namespace {

constexpr std::uint32_t kCompositionInk = 0x00FFFFFF;

}  // namespace

ComposedRows drawComposition(Picture rgb, const TextLayer& text, std::string_view utf8) {
  drawOverlayText(rgb, text.row(), text.column(), toShiftJisDropping(utf8), kCompositionInk, true);
  return pixelRows((text.row() - 1) * kCellHeight, kCellHeight);
}

bool cursorShown(std::int64_t millisSinceKey) {
  return millisSinceKey % kCursorBlinkMillis < kCursorBlinkMillis / 2;
}

CellPlace cursorCell(const TextLayer& text) {
  if (text.column() <= kTextColumns) return {text.row(), text.column()};
  if (text.row() < kTextRows) return {text.row() + 1, 1};
  return {kTextRows, kTextColumns};
}

ComposedRows drawTextCursor(Picture rgb, CellPlace place) {
  const int top = (place.row - 1) * kCellHeight;
  const int left = (place.column - 1) * kCellWidth;
  for (int y = top; y < top + kCellHeight; ++y) {
    for (int x = left; x < left + kCellWidth; ++x) {
      rgb[static_cast<std::size_t>(y * kScreenWidth + x)] ^= kCompositionInk;
    }
  }
  return pixelRows(top, kCellHeight);
}

}  // namespace lapo
