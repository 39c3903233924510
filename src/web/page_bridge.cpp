// The page's side of each call lives in page/page.js, on the object lapoPage (whether the game
// moved to another tab: page/one_game.js, lapoOneGame); these are the game's side.
#include "web/page_bridge.h"

#include <emscripten.h>

#include <array>
#include <vector>

namespace lapo {

namespace {

constexpr int kFieldSize = 256;

// clang-format off
EM_JS(void, lapo_present, (const std::uint8_t* rgba, int size, const int* bands, int count), {
  lapoPage.present(HEAPU8.subarray(rgba, rgba + size), HEAP32.subarray(bands >> 2,
                                                                       (bands >> 2) + count));
});
// The kind in bits 0-3, the modifiers in 4-8, a repeat in 9, the key's name from bit 10, its
// character from bit 17, and in bit 25 whether it is the game's key already.
EM_JS(int, lapo_next_event, (char* text, int size), {
  const event = lapoPage.nextEvent();
  if (!event) return 0;
  stringToUTF8(event.text || "", text, size);
  return event.kind | ((event.modifiers || 0) << 4) | ((event.repeat ? 1 : 0) << 9) |
         ((event.name || 0) << 10) | ((event.character || 0) << 17) |
         ((event.gameKey ? 1 : 0) << 25);
});
EM_JS(void, lapo_beep, (), { lapoPage.beep(); });
EM_JS(void, lapo_take_text, (int taking), { lapoPage.takeText(taking !== 0); });
EM_JS(void, lapo_count_busy, (double millis, double modelMicros, double composeMillis), {
  lapoPage.countBusy(millis, modelMicros, composeMillis);
});
EM_JS(int, lapo_moved, (), { return lapoOneGame.moved ? 1 : 0; });
EM_ASYNC_JS(void, lapo_hold, (), { await lapoOneGame.hold(); });
EM_JS(void, lapo_ended, (int status), { lapoPage.ended(status); });
// The fragment's length in bytes without its terminating zero, and the fragment into `out`.
EM_JS(int, lapo_address_fragment_length, (), { return lengthBytesUTF8(location.hash); });
EM_JS(void, lapo_address_fragment, (char* out, int size), {
  stringToUTF8(location.hash, out, size);
});
EM_JS(void, lapo_show_rival, (const char* line), { lapoPage.showRival(UTF8ToString(line)); });
EM_JS(int, lapo_remembered_keys_length, (), {
  return lengthBytesUTF8(lapoKeysPanel.remembered());
});
EM_JS(void, lapo_remembered_keys, (char* out, int size), {
  stringToUTF8(lapoKeysPanel.remembered(), out, size);
});
EM_JS(void, lapo_keys_refused, (const char* why), { lapoKeysPanel.refused(UTF8ToString(why)); });
// clang-format on

}  // namespace

void pagePresent(std::span<const std::uint8_t> rgba, std::span<const PageBand> bands) {
  std::vector<int> numbers;
  for (const PageBand& band : bands)
    numbers.insert(numbers.end(), {band.top, band.rows, band.left, band.width});
  lapo_present(rgba.data(), static_cast<int>(rgba.size()), numbers.data(),
               static_cast<int>(numbers.size()));
}

PageEvent pageNextEvent() {
  std::array<char, kFieldSize> text{};
  const int packed = lapo_next_event(text.data(), kFieldSize);
  PageEvent event;
  event.kind = static_cast<PageEventKind>(packed & 0x0F);
  event.key.modifiers = (packed >> 4) & 0x1F;
  event.key.repeat = ((packed >> 9) & 1) != 0;
  event.key.name = static_cast<KeyName>((packed >> 10) & 0x7F);
  event.key.character = static_cast<char>((packed >> 17) & 0xFF);
  event.gameKey = ((packed >> 25) & 1) != 0;
  event.text = text.data();
  return event;
}

void pageBeep() {
  lapo_beep();
}

void pageTakeText(bool taking) {
  lapo_take_text(taking ? 1 : 0);
}

void pageSleep(double millis) {
  emscripten_sleep(static_cast<unsigned>(millis));
  if (lapo_moved() != 0) lapo_hold();
}

void pageCountBusy(double millis, double modelMicros, double composeMillis) {
  lapo_count_busy(millis, modelMicros, composeMillis);
}

void pageEnded(int status) {
  lapo_ended(status);
}

std::string pageAddressFragment() {
  const int length = lapo_address_fragment_length();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  lapo_address_fragment(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void pageShowRival(const std::string& line) {
  lapo_show_rival(line.c_str());
}

std::string pageRememberedKeys() {
  const int length = lapo_remembered_keys_length();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  lapo_remembered_keys(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void pageKeysRefused(const std::string& why) {
  lapo_keys_refused(why.c_str());
}

}  // namespace lapo
