// The square wave, counted in whole samples.
#include "hosts/square_wave.h"

namespace lapo {

std::vector<std::int16_t> squareWave(const ToneShape& shape) {
  const auto samples =
      static_cast<std::size_t>(static_cast<std::int64_t>(shape.sampleRate) * shape.millis / 1000);
  std::vector<std::int16_t> wave(samples);
  const std::int64_t halfPeriods = 2 * static_cast<std::int64_t>(shape.pitch);
  for (std::size_t i = 0; i < samples; ++i) {
    // Which half period sample i falls in, counted in whole samples so nothing drifts.
    const std::int64_t half = static_cast<std::int64_t>(i) * halfPeriods / shape.sampleRate;
    wave[i] = half % 2 == 0 ? shape.amplitude : static_cast<std::int16_t>(-shape.amplitude);
  }
  return wave;
}

}  // namespace lapo
