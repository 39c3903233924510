// The Caps Lock notice, in the middle of the bottom row.
#include "overlays/caps_lock_notice.h"

#include "machine/text_layer.h"
#include "overlays/notice_box.h"

namespace lapo {

namespace {

constexpr char kCapsLockText[] = "Caps Lock is on";
constexpr int kTextLength = static_cast<int>(sizeof kCapsLockText) - 1;
constexpr int kFirstColumn = (kTextColumns - kTextLength) / 2 + 1;

}  // namespace

ComposedRows drawCapsLockNotice(Picture rgb) {
  const ComposedRows rows =
      drawNoticeBox(rgb, {kTextRows, kTextRows, kFirstColumn, kFirstColumn + kTextLength - 1});
  drawOverlayText(rgb, kTextRows, kFirstColumn, kCapsLockText, kNoticeInk, false);
  return rows;
}

}  // namespace lapo
