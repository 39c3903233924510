// The notices' box, drawn by the compositor.
#include "overlays/notice_box.h"

#include "machine/text_layer.h"

namespace lapo {

namespace {

constexpr std::uint32_t kNoticePaper = 0x00101040;
constexpr std::uint32_t kNoticeEdge = 0x00A0A0C0;

}  // namespace

ComposedRows drawNoticeBox(Picture rgb, const NoticeCells& cells) {
  const int left = (cells.firstColumn - 1) * kCellWidth - kCellWidth / 2;
  const int top = (cells.firstRow - 1) * kCellHeight - kCellHeight / 2;
  const int width = (cells.lastColumn - cells.firstColumn + 2) * kCellWidth;
  const int height = (cells.lastRow - cells.firstRow + 2) * kCellHeight;
  fillOverlayBox(rgb, left, top, width, height, kNoticeEdge);
  fillOverlayBox(rgb, left + 2, top + 2, width - 4, height - 4, kNoticePaper);
  return pixelRows(top, height);
}

}  // namespace lapo
