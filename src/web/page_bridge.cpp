// The page's side of each call lives in page/page.js, on the object lapoPage (whether the game
// moved to another tab: page/one_game.js, lapoOneGame); these are the game's side.
#include "web/page_bridge.h"

#include <emscripten.h>

#include <array>

namespace lapo {

namespace {

constexpr int kFieldSize = 256;

// clang-format off
EM_JS(void, lapo_present, (const std::uint8_t* rgba, int size), {
  lapoPage.present(HEAPU8.subarray(rgba, rgba + size));
});
EM_JS(int, lapo_next_event, (char* key, char* code, int size), {
  const event = lapoPage.nextEvent();
  if (!event) return 0;
  stringToUTF8(event.key || "", key, size);
  stringToUTF8(event.code || "", code, size);
  return event.kind | (event.modifiers << 4);
});
EM_JS(void, lapo_beep, (), { lapoPage.beep(); });
EM_JS(int, lapo_hidden, (), { return lapoPage.hidden() ? 1 : 0; });
EM_JS(int, lapo_ghost_shown, (), {
  const box = document.getElementById("ghost");
  return box && box.checked ? 1 : 0;
});
EM_JS(void, lapo_take_text, (int taking), { lapoPage.takeText(taking !== 0); });
EM_JS(void, lapo_count_busy, (double millis, double modelMicros), {
  lapoPage.countBusy(millis, modelMicros);
});
EM_JS(int, lapo_moved, (), { return lapoOneGame.moved ? 1 : 0; });
EM_ASYNC_JS(void, lapo_hold, (), { await lapoOneGame.hold(); });
EM_JS(void, lapo_ended, (int status), { lapoPage.ended(status); });
// clang-format on

}  // namespace

void pagePresent(std::span<const std::uint8_t> rgba) {
  lapo_present(rgba.data(), static_cast<int>(rgba.size()));
}

PageEvent pageNextEvent() {
  std::array<char, kFieldSize> key{};
  std::array<char, kFieldSize> code{};
  const int packed = lapo_next_event(key.data(), code.data(), kFieldSize);
  PageEvent event;
  event.kind = static_cast<PageEvent::Kind>(packed & 0x0F);
  event.modifiers = packed >> 4;
  event.key = key.data();
  event.code = code.data();
  return event;
}

void pageBeep() {
  lapo_beep();
}

bool pageHidden() {
  return lapo_hidden() != 0;
}

bool pageGhostShown() {
  return lapo_ghost_shown() != 0;
}

void pageTakeText(bool taking) {
  lapo_take_text(taking ? 1 : 0);
}

double pageNow() {
  return emscripten_get_now();
}

void pageSleep(double millis) {
  emscripten_sleep(static_cast<unsigned>(millis));
  if (lapo_moved() != 0) lapo_hold();
}

void pageCountBusy(double millis, double modelMicros) {
  lapo_count_busy(millis, modelMicros);
}

void pageEnded(int status) {
  lapo_ended(status);
}

}  // namespace lapo
