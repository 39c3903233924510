// What every host of the game agrees on, whatever its toolkit: a held key's repeat and the
// beep. The page's script gets the same numbers at build time.
#pragma once

#include <cstdint>

namespace lapo {

// A held key or gamepad direction repeats after this long, then this often, as a desktop's
// keyboard does by default.
inline constexpr std::uint64_t kKeyRepeatDelayMillis = 500;
inline constexpr std::uint64_t kKeyRepeatMillis = 33;

// The old machine's buzzer: a square wave of 2 kHz for 0.1 s, its swing of 16-bit samples
// each way; as a share of the loudest sound a host can play, its level.
inline constexpr int kBeepPitch = 2000;  // Hz
inline constexpr int kBeepMillis = 100;
inline constexpr std::int16_t kBeepSwing = 6000;
inline constexpr double kBeepLevel = kBeepSwing / 32767.0;

}  // namespace lapo

namespace lapo {

// What the page hands over of what happened on it, oldest first.
enum class PageEventKind : int {
  kNone = 0,
  kKey,          // a key press by name (hosts/key_table.h)
  kText,         // text typed through the input method
  kComposition,  // what the input method is still working on
  kHidden,       // the page was put away: the game waits
  kShown,
  kOverlays,  // the player's box for the ghost car, on or off
  // A gamepad's button pressed or let go (its PadButton in the character), its left stick moved
  // (in the character, 0 full left to 254 full right), or the last gamepad gone.
  kPadPressed,
  kPadReleased,
  kPadStick,
  kPadGone,
};
// The page's stick positions each way from the middle.
inline constexpr int kPageStickReach = 127;

}  // namespace lapo
