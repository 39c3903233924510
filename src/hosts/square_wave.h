// The beep's tone as samples: a square wave of the old machine's buzzer, for a host that plays
// samples (the window; the page lets WebAudio make its own).
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/host_facts.h"

namespace lapo {

struct ToneShape {
  int sampleRate = 48000;
  int pitch = kBeepPitch;    // Hz
  int millis = kBeepMillis;  // length of the tone
  std::int16_t amplitude = kBeepSwing;
};

inline constexpr ToneShape kBeepTone{};

// Signed 16-bit mono samples of a square wave that starts high, whole periods long when the
// rate allows.
std::vector<std::int16_t> squareWave(const ToneShape& shape);

}  // namespace lapo
