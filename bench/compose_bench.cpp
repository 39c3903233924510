// How long composing one screen takes: a plane of varied colours under a full text layer of
// one- and two-byte characters, the worst case a display frame meets; and how long composing
// only what a race frame changed takes.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "machine/charset.h"
#include "machine/compose.h"

namespace lapo {
namespace {

void fillPlane(GraphicsPlane& plane) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) plane.setPixel(x, y, (x / 3 + y / 5) % kColourCount);
  }
}

// Every row full: ASCII, half-width kana and kanji in turn, in the three text colours. A
// character's Shift-JIS bytes are also its width in cells.
void fillText(TextLayer& text) {
  const std::string sjis = toShiftJis("LAPO ｺｰｽ 登録 平均 トータル 1234.56 ");
  const int colours[] = {2, 4, 7};
  std::size_t pos = 0;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int length = charLength(sjis, pos); line.size() + length <= kTextColumns;
         length = charLength(sjis, pos)) {
      line.append(sjis, pos, static_cast<std::size_t>(length));
      pos = (pos + static_cast<std::size_t>(length)) % sjis.size();
    }
    text.locate(row, 1);
    text.setColour(colours[row % 3]);
    text.print(line);
  }
}

void BM_ComposeFullScreen(benchmark::State& state) {
  GraphicsPlane plane;
  Palette palette;
  TextLayer text;
  fillPlane(plane);
  fillText(text);
  auto out = std::make_unique<std::array<std::uint32_t, kComposedPixels>>();
  for (auto _ : state) {
    composeScreen(plane, palette, text, *out);
    benchmark::DoNotOptimize(out->data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeFullScreen)->Unit(benchmark::kMicrosecond);

// A race frame as the window host composes it: the car moved on by two pixels (drawn away and
// drawn again by exclusive-or) and the clock printed, over the full screen above, and only what
// they changed composed again. The drawing and printing are not timed, only the compose.
void BM_ComposeRaceFrame(benchmark::State& state) {
  GraphicsPlane plane;
  Palette palette;
  TextLayer text;
  fillPlane(plane);
  fillText(text);
  auto out = std::make_unique<std::array<std::uint32_t, kComposedPixels>>();
  ComposedFrom from;
  composeChanges(plane, palette, text, from, *out);
  const Image car(15, 15, std::vector<ColourNumber>(225, 5));
  int x = 31;
  int ticks = 0;
  plane.drawImage(x, 231, car);
  for (auto _ : state) {
    plane.drawImage(x, 231, car);
    x = x >= 600 ? 31 : x + 2;
    plane.drawImage(x, 231, car);
    text.locate(20, 30);
    text.print(" " + std::to_string(++ticks % 100000) + " ");
    const auto started = std::chrono::steady_clock::now();
    const ComposedRows rows = composeChanges(plane, palette, text, from, *out);
    const auto took = std::chrono::steady_clock::now() - started;
    benchmark::DoNotOptimize(rows);
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(took).count());
  }
}
BENCHMARK(BM_ComposeRaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lapo
