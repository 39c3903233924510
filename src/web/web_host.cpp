// The browser host: the page's events, canvas, sleep and beep under the host core.
#include "web/web_host.h"

#include <algorithm>

#include "web/page_bridge.h"

namespace lapo {

namespace {

// The page cannot be woken by its events: a wait looks at them once a frame of the page.
constexpr int kPageFrameMillis = 16;

}  // namespace

WebHost::WebHost()
    : rgba_(static_cast<std::size_t>(kComposedPixels) * 4, 0xFF), resumed_(Clock::now()) {}

void WebHost::pump() {
  for (PageEvent event = pageNextEvent(); event.kind != PageEventKind::kNone;
       event = pageNextEvent()) {
    const bool wasPaused = input().paused();
    switch (event.kind) {
      case PageEventKind::kKey:
        input().onKey(event.key);  // the page's own full screen is the browser's
        break;
      case PageEventKind::kText:
        input().onText(event.text);
        break;
      case PageEventKind::kComposition:
        input().onComposition(event.text);
        break;
      case PageEventKind::kHidden:
      case PageEventKind::kShown:
        input().onAway(event.kind == PageEventKind::kHidden);
        break;
      case PageEventKind::kOverlays:
        input().showOverlays(event.key.character != 0);
        break;
      case PageEventKind::kNone:
        break;
    }
    if (!wasPaused && input().paused()) return;  // what comes after is the pause's
  }
}

void WebHost::yieldFor(double millis) {
  const auto now = Clock::now();
  const double busy = std::chrono::duration<double, std::milli>(now - resumed_).count();
  const double composed = static_cast<double>(presentTotals().composeNanos) / 1e6;
  pageCountBusy(busy, modelMicros(), composed);
  pageSleep(std::max(0.0, millis));
  resumed_ = Clock::now();
}

void WebHost::waitForEvents(int millis) {
  yieldFor(std::min(millis, kPageFrameMillis));
  pump();
}

void WebHost::sleepUntil(std::optional<Clock::time_point> deadline) {
  const double millis =
      deadline ? std::chrono::duration<double, std::milli>(*deadline - Clock::now()).count() : 0;
  yieldFor(millis);
}

// Each changed row to RGBA; the canvas takes only those.
void WebHost::show(std::span<const std::uint32_t, kComposedPixels> rgb, const ComposedRows& rows,
                   bool whole) {
  const ComposedRows shown = whole ? ComposedRows().set() : rows;
  forEachBand(shown, [&](int first, int end) {
    std::size_t at = static_cast<std::size_t>(first) * kScreenWidth * 4;
    for (std::size_t pixel = static_cast<std::size_t>(first) * kScreenWidth;
         pixel < static_cast<std::size_t>(end) * kScreenWidth; ++pixel) {
      const std::uint32_t word = rgb[pixel];
      rgba_[at++] = static_cast<std::uint8_t>(word >> 16);
      rgba_[at++] = static_cast<std::uint8_t>(word >> 8);
      rgba_[at++] = static_cast<std::uint8_t>(word);
      ++at;  // opaque from the start
    }
  });
  pagePresent(rgba_, shown);
}

// In the menus and the race no input method may hold keys back; the name entry takes whatever
// characters the browser's input method produces.
void WebHost::modeChanged(InputMode mode, const TextLayer& /*text*/) {
  pageTakeText(mode == InputMode::kLine);
}

void WebHost::beep() {
  pageBeep();
}

void WebHost::finish(const Machine& machine) {
  presentWhole(machine);
}

}  // namespace lapo
