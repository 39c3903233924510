// The window's beep is played at the beep's one level, the share of full scale the page's beep
// is played at too: its square wave swings that far above and below silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "hosts/host_facts.h"
#include "hosts/square_wave.h"

namespace lapo {
namespace {

TEST(BeepLevel, TheWindowsToneSwingsToTheBeepsLevelEachWay) {
  const auto wave = squareWave(kBeepTone);
  ASSERT_FALSE(wave.empty());
  const auto [low, high] = std::minmax_element(wave.begin(), wave.end());
  const double fullScale = INT16_MAX;
  EXPECT_NEAR(*high / fullScale, kBeepLevel, 1.0 / fullScale);
  EXPECT_NEAR(-*low / fullScale, kBeepLevel, 1.0 / fullScale);
  EXPECT_GT(kBeepLevel, 0.0);
  EXPECT_LE(kBeepLevel, 1.0);
}

}  // namespace
}  // namespace lapo
