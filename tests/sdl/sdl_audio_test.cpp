// The beep: its square wave, and the tone as it reaches a sound device (SDL's disk driver,
// which writes what it plays to a file).
#include "sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/headless.h"

namespace lapo {
namespace {

struct ToneFigures {
  std::size_t firstSound = 0;  // index of the first sample that is not silence
  std::size_t length = 0;      // samples from the first to the last that are not silence
  int signChanges = 0;
};

ToneFigures measure(const std::vector<std::int16_t>& samples) {
  ToneFigures figures;
  std::size_t first = samples.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    first = std::min(first, i);
    last = i;
  }
  if (first == samples.size()) return figures;
  figures.firstSound = first;
  figures.length = last - first + 1;
  for (std::size_t i = first + 1; i <= last; ++i) {
    if ((samples[i] < 0) != (samples[i - 1] < 0)) ++figures.signChanges;
  }
  return figures;
}

TEST(SquareWave, HasThePitchAndLengthAsked) {
  const auto wave = squareWave({48000, 2000, 100, 6000});
  ASSERT_EQ(wave.size(), 4800u);
  // 2000 Hz at 48 kHz: 12 samples high, 12 low, 200 periods, 399 changes of sign inside.
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(wave[i], 6000);
  for (std::size_t i = 12; i < 24; ++i) EXPECT_EQ(wave[i], -6000);
  EXPECT_EQ(measure(wave).signChanges, 399);
}

TEST(SquareWave, KeepsItsPitchWhenThePeriodIsNoWholeNumberOfSamples) {
  // 2000 Hz at 44.1 kHz: 22.05 samples a period; 4410 samples hold 200 periods.
  const auto wave = squareWave({44100, 2000, 100, 100});
  ASSERT_EQ(wave.size(), 4410u);
  EXPECT_EQ(measure(wave).signChanges, 399);
}

std::vector<std::int16_t> readSamples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

TEST(SdlBeeper, PlaysOneTenthOfASecondAtTwoKilohertz) {
  testing::ScratchDir dir;
  const auto file = dir.path() / "sound.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
  {
    SdlBeeper beeper;
    ASSERT_FALSE(beeper.silent()) << beeper.failure();
    beeper.beep();
    beeper.beep();  // the first has not begun: this one is dropped
    // The disk driver plays in real time: wait until it has written the tone and as much silence
    // again after it (for at most five seconds).
    constexpr std::uintmax_t kEnoughBytes = 48000 / 5 * sizeof(std::int16_t);
    for (int wait = 0; wait < 500; ++wait) {
      std::error_code error;
      if (std::filesystem::file_size(file, error) >= kEnoughBytes && !error) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  const ToneFigures tone = measure(readSamples(file));
  constexpr double kRate = 48000;
  EXPECT_NEAR(static_cast<double>(tone.length) / kRate, 0.1, 0.002);
  const double pitch = tone.signChanges / 2.0 / (static_cast<double>(tone.length) / kRate);
  EXPECT_NEAR(pitch, 2000, 20);
}

}  // namespace
}  // namespace lapo
