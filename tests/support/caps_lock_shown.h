// Whether a picture a host showed has the Caps Lock notice in it, for the tests of the hosts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "overlays/caps_lock_notice.h"

namespace lapo::testing {

// Every pixel the notice draws on a blank picture is in `picture` as drawn.
inline bool capsLockNoticeShown(PictureView picture) {
  static const std::vector<std::uint32_t> notice = [] {
    std::vector<std::uint32_t> blank(kComposedPixels);
    drawCapsLockNotice(Picture(blank.data(), kComposedPixels));
    return blank;
  }();
  for (std::size_t at = 0; at < notice.size(); ++at) {
    if (notice[at] != 0 && picture[at] != notice[at]) return false;
  }
  return true;
}

}  // namespace lapo::testing
