// Measures the printed number forms: one lap time per crossing and a title table of nine rows
// with three time fields each must cost nothing next to a frame.
#include "machine/number_format.h"

#include <benchmark/benchmark.h>

namespace {

void lapTimeField(benchmark::State& state) {
  int ticks = 0;
  for (auto _ : state) {
    const float seconds = static_cast<float>(ticks) / 100.0F;
    benchmark::DoNotOptimize(lapo::fieldForm("####.##", seconds));
    ticks = (ticks + 997) % 1'000'000;
  }
}
BENCHMARK(lapTimeField);

void bestTimeField(benchmark::State& state) {
  double seconds = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lapo::fieldForm("########.##", seconds));
    seconds += 1.37;
  }
}
BENCHMARK(bestTimeField);

void playerNumber(benchmark::State& state) {
  float number = 1.0F;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lapo::plainForm(number));
    number = number < 9.0F ? number + 1.0F : 1.0F;
  }
}
BENCHMARK(playerNumber);

}  // namespace
