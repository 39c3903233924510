// The browser host: the page's events, canvas, sleep and beep under the host core.
#include "web/web_host.h"

#include <algorithm>
#include <chrono>

#include "web/page_bridge.h"

namespace lapo {

namespace {

// The page cannot be woken by its events: a wait looks at them once a frame of the page.
constexpr int kPageFrameMillis = 16;

std::uint64_t nowMillis() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

WebHost::WebHost()
    : pad_(bindings()),
      rgba_(static_cast<std::size_t>(kComposedPixels) * 4, 0xFF),
      resumed_(Clock::now()) {}

// As in the window: any button closes the help and does nothing else; the Keys screen takes
// every button; the chooser's moves show at once.
void WebHost::padEvent(const PageEvent& event) {
  const DigitChooser before = pad_.chooser();
  const auto character = static_cast<unsigned char>(event.key.character);
  const auto button = static_cast<PadButton>(character);
  const bool known = character <= static_cast<unsigned char>(PadButton::kDpadRight);
  const bool isButton =
      event.kind == PageEventKind::kPadPressed || event.kind == PageEventKind::kPadReleased;
  if (isButton && !known) return;  // a button the game has no use for
  KeyBuffer& keys = input().keys();
  switch (event.kind) {
    case PageEventKind::kPadPressed:
      if (input().closeHelpByButton() || playerKeys().onButton(button)) {
        pad_.press(button, nowMillis(), keys, false);
        return;
      }
      pad_.press(button, nowMillis(), keys, live());
      break;
    case PageEventKind::kPadReleased:
      pad_.release(button, nowMillis(), keys, live());
      break;
    case PageEventKind::kPadStick:
      pad_.moveStick((static_cast<int>(character) - kPageStickReach) * GamepadKeys::kStickReach /
                         kPageStickReach,
                     nowMillis(), keys, live());
      break;
    default:
      pad_.letGo(nowMillis(), keys);
      break;
  }
  const DigitChooser& after = pad_.chooser();
  if (after.shown() != before.shown() || after.digit() != before.digit()) input().onStale();
}

std::optional<int> WebHost::chooserDigit() const {
  if (input().mode() != InputMode::kPoll || !pad_.chooser().shown()) return std::nullopt;
  return pad_.chooser().digit();
}

void WebHost::resumed() {
  pad_.restartRepeat(nowMillis());
}

void WebHost::pump() {
  for (PageEvent event = pageNextEvent(); event.kind != PageEventKind::kNone;
       event = pageNextEvent()) {
    const bool wasPaused = input().paused();
    switch (event.kind) {
      case PageEventKind::kKey:
        // The page's own full screen is the browser's; a touch key is the game's key already.
        if (event.gameKey) {
          input().onKey(event.key);
        } else {
          playerKeys().onKey(event.key);
        }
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
      case PageEventKind::kPadPressed:
      case PageEventKind::kPadReleased:
      case PageEventKind::kPadStick:
      case PageEventKind::kPadGone:
        padEvent(event);
        break;
      case PageEventKind::kNone:
        break;
    }
    if (!wasPaused && input().paused()) return;  // what comes after is the pause's
  }
  if (live()) pad_.repeatHeld(nowMillis(), input().keys());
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

// Each changed row to RGBA; the canvas takes only the rectangle of each run of rows where a
// pixel changed (the car and the clock, in a race), since drawing on it costs by the pixel.
void WebHost::show(PictureView rgb, const ComposedRows& rows, bool whole) {
  std::vector<PageBand> bands;
  forEachBand(whole ? ComposedRows().set() : rows, [&](int first, int end) {
    int left = whole ? 0 : kScreenWidth;
    int right = whole ? kScreenWidth - 1 : -1;
    for (int y = first; y < end; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (!toRgba(rgb[static_cast<std::size_t>(y * kScreenWidth + x)], y * kScreenWidth + x)) {
          continue;
        }
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (left <= right) bands.push_back({first, end - first, left, right - left + 1});
  });
  pagePresent(rgba_, bands);
}

// True when the pixel at `pixel` shows another colour than before.
bool WebHost::toRgba(std::uint32_t word, int pixel) {
  const auto at = static_cast<std::size_t>(pixel) * 4;
  const auto red = static_cast<std::uint8_t>(word >> 16);
  const auto green = static_cast<std::uint8_t>(word >> 8);
  const auto blue = static_cast<std::uint8_t>(word);
  if (rgba_[at] == red && rgba_[at + 1] == green && rgba_[at + 2] == blue) return false;
  rgba_[at] = red;
  rgba_[at + 1] = green;
  rgba_[at + 2] = blue;  // opaque from the start
  return true;
}

// In the menus and the race no input method may hold keys back; the name entry takes whatever
// characters the browser's input method produces.
void WebHost::modeChanged(InputMode mode, const TextLayer& /*text*/) {
  if (pad_.chooser().shown()) input().onStale();  // the chooser is only for the menus
  pageTakeText(mode == InputMode::kLine);
}

void WebHost::beep() {
  pageBeep();
}

void WebHost::finish(const Machine& machine) {
  presentWhole(machine);
}

}  // namespace lapo
