// The chooser's row: "PAD  0 1 2 3 4 5 6 7 8 9  A sends  B closes", the marked digit on a
// light box of its own.
#include "overlays/digit_chooser.h"

#include <string>

#include "machine/text_layer.h"
#include "overlays/notice_box.h"

namespace lapo {

namespace {

constexpr int kFirstColumn = 19;
constexpr int kDigitsColumn = kFirstColumn + 5;
constexpr char kLabel[] = "PAD";
constexpr char kHint[] = "A sends  B closes";
constexpr int kHintColumn = kDigitsColumn + 21;
constexpr int kLastColumn = kHintColumn + static_cast<int>(sizeof kHint) - 2;

}  // namespace

int chooserColumn(int digit) {
  return kDigitsColumn + 2 * digit;
}

ComposedRows drawChooserOverlay(Picture rgb, int digit) {
  const ComposedRows rows =
      drawNoticeBox(rgb, {kChooserRow, kChooserRow, kFirstColumn, kLastColumn});
  drawOverlayText(rgb, kChooserRow, kFirstColumn, kLabel, kNoticeInk, false);
  fillOverlayBox(rgb, (chooserColumn(digit) - 1) * kCellWidth - 2, (kChooserRow - 1) * kCellHeight,
                 kCellWidth + 4, kCellHeight, kNoticeMarked);
  for (int each = 0; each <= 9; ++each) {
    const std::string text(1, static_cast<char>('0' + each));
    drawOverlayText(rgb, kChooserRow, chooserColumn(each), text, each == digit ? 0 : kNoticeInk,
                    false);
  }
  drawOverlayText(rgb, kChooserRow, kHintColumn, kHint, kNoticeInk, false);
  return rows;
}

}  // namespace lapo
