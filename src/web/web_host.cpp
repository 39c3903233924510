// The browser host: the page's events, presenting when the screen changed, pacing, the beep.
#include "web/web_host.h"

#include <span>

#include "machine/charset.h"
#include "machine/compose.h"
#include "web/page_bridge.h"
#include "web/page_keys.h"

namespace lapo {

namespace {

constexpr double kLongestLagMillis = 250;  // further behind than this, pacing starts afresh
constexpr double kLineWaitMillis = 16;     // a frame of the page while the game waits for a key
constexpr double kHiddenWaitMillis = 100;
constexpr std::uint32_t kCompositionInk = 0x00FFFFFF;
constexpr double kNanosPerMilli = 1e6;

}  // namespace

WebHost::WebHost() : frame_(kComposedPixels), rgba_(static_cast<std::size_t>(kComposedPixels) * 4) {
  resumed_ = pageNow();
}

void WebHost::pump() {
  for (PageEvent event = pageNextEvent(); event.kind != PageEvent::Kind::kNone;
       event = pageNextEvent()) {
    switch (event.kind) {
      case PageEvent::Kind::kKeyDown: {
        // A held key repeats as further key presses, and each one is a key for the game.
        const auto typed = mode_ == InputMode::kPoll
                               ? pageKeyCharacter(event.key, event.code, event.modifiers)
                               : pageControlCharacter(event.key, event.code, event.modifiers);
        if (typed) keys_.push(std::string(1, *typed));
        break;
      }
      case PageEvent::Kind::kText:
        if (mode_ != InputMode::kLine) break;
        keys_.pushCharacters(toShiftJisDropping(event.key));
        if (!composition_.empty()) redraw_ = true;
        composition_.clear();
        break;
      case PageEvent::Kind::kComposition:
        if (mode_ != InputMode::kLine) break;
        composition_ = event.key;
        redraw_ = true;
        break;
      case PageEvent::Kind::kNone:
        break;
    }
  }
}

// In the menus and the race no input method may hold keys back; the name entry takes whatever
// characters the browser's input method produces.
void WebHost::switchMode(InputMode wanted) {
  if (wanted == mode_) return;
  mode_ = wanted;
  pageTakeText(mode_ == InputMode::kLine);
  if (!composition_.empty()) redraw_ = true;
  composition_.clear();
}

void WebHost::presentIfChanged(const Machine& machine) {
  if (!redraw_ && machine.changes == shownChanges_) return;
  const std::span<std::uint32_t, kComposedPixels> rgb(frame_.data(), kComposedPixels);
  composeScreen(machine.plane, machine.palette, machine.text, rgb);
  // The ghost car of the player's best race, drawn over the picture, never into it.
  if (machine.drawOverlays && pageGhostShown()) machine.drawOverlays(rgb);
  if (!composition_.empty()) {
    drawOverlayText(rgb, machine.text.row(), machine.text.column(),
                    toShiftJisDropping(composition_), kCompositionInk, true);
  }
  std::size_t at = 0;
  for (const std::uint32_t word : frame_) {
    rgba_[at++] = static_cast<std::uint8_t>(word >> 16);
    rgba_[at++] = static_cast<std::uint8_t>(word >> 8);
    rgba_[at++] = static_cast<std::uint8_t>(word);
    rgba_[at++] = 0xFF;
  }
  pagePresent(rgba_);
  shownChanges_ = machine.changes;
  redraw_ = false;
}

void WebHost::yieldUntil(double deadline, const Machine& machine) {
  pageCountBusy(pageNow() - resumed_, machine.clock.micros());
  const double now = pageNow();
  pageSleep(deadline > now ? deadline - now : 0);
  if (pageHidden()) {
    while (pageHidden()) pageSleep(kHiddenWaitMillis);
    paced_ = false;  // the time hidden is no time of the game's
  }
  resumed_ = pageNow();
}

void WebHost::keepPace(const Machine& machine) {
  const std::int64_t modelNanos = machine.clock.lastFrameDeadline();
  const double now = pageNow();
  if (!paced_) {
    paced_ = true;
    realStart_ = now;
    modelStart_ = modelNanos;
  }
  double deadline = realStart_ + static_cast<double>(modelNanos - modelStart_) / kNanosPerMilli;
  if (now - deadline > kLongestLagMillis) {
    realStart_ = now;
    modelStart_ = modelNanos;
    deadline = now;
  }
  yieldUntil(deadline, machine);
}

void WebHost::displayFrame(const Machine& machine) {
  pump();
  presentIfChanged(machine);
  keepPace(machine);
}

std::optional<std::string> WebHost::nextKey(InputMode mode, const Machine& machine) {
  pump();
  switchMode(mode);
  if (mode == InputMode::kPoll) return keys_.pop();
  // The line input waits: the screen is kept up to date and the page keeps the thread until a
  // key comes. Modelled time stands still meanwhile, so pacing starts afresh afterwards.
  for (;;) {
    pump();
    if (auto key = keys_.pop()) {
      paced_ = false;
      return key;
    }
    presentIfChanged(machine);
    yieldUntil(pageNow() + kLineWaitMillis, machine);
  }
}

void WebHost::beep() {
  pageBeep();
}

void WebHost::discardTypedKeys() {
  pump();
  keys_.clear();
}

void WebHost::finish(const Machine& machine) {
  redraw_ = true;
  presentIfChanged(machine);
}

}  // namespace lapo
