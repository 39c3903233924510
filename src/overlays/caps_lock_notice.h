// "Caps Lock is on" over the bottom row, for a while after a letter the screen reads came in
// upper case because Caps Lock was on: the key does what an upper-case letter does, nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "machine/compose.h"

namespace lapo {

inline constexpr std::chrono::milliseconds kCapsLockNoticeShown{2000};

ComposedRows drawCapsLockNotice(Picture rgb);

}  // namespace lapo
