// What a clip costs: the golden three-lap race of course 1 filmed and written as a GIF, in time
// to make it and in bytes a minute of racing.
#include <benchmark/benchmark.h>

#include <string>

#include "app/race_clip.h"
#include "headless/clip_host.h"
#include "headless/null_host.h"
#include "roster/ghost_file.h"
#include "roster/ghost_store.h"

namespace lapo {
namespace {

const std::filesystem::path kGhostFile =
    std::filesystem::path(LAPO_TEST_DATA) / "ghosts" / "format1_course1.ghost";

GhostRecord courseOneGhost() {
  std::string why;
  const auto bytes = readGhostBytes(kGhostFile, why);
  if (!bytes) throw std::runtime_error(why);
  const auto ghost = decodeGhost(*bytes, why);
  if (!ghost) throw std::runtime_error(why);
  return *ghost;
}

// The ghost's race, from its start gate to its end, filmed and encoded at `scale` and `fps`
// (the start gate built out of sight each time, as `lapo --clip --from-ghost` does).
void BM_ClipOfCourseOneRace(benchmark::State& state) {
  const GhostRecord ghost = courseOneGhost();
  const int scale = static_cast<int>(state.range(0));
  const int fps = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  std::int64_t centis = 0;
  for (auto _ : state) {
    NullHost nobody;
    ClipHost clip(
        nobody, [] { return true; }, fps, false);
    playGhostRace(clip, ghost, {}, {}, [&clip](const Machine& machine) { clip.end(machine); });
    const std::string gif = clip.encode(scale);
    benchmark::DoNotOptimize(gif.data());
    bytes = gif.size();
    centis = clip.lengthCentis();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["seconds"] = static_cast<double>(centis) / 100.0;
  state.counters["KB_per_minute"] =
      static_cast<double>(bytes) / 1024.0 * 6000.0 / static_cast<double>(centis);
}
BENCHMARK(BM_ClipOfCourseOneRace)
    ->ArgNames({"scale", "fps"})
    ->Args({1, 30})
    ->Args({1, 25})
    ->Args({1, 50})
    ->Args({2, 30})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lapo
