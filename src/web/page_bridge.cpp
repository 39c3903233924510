// The page's side of each call lives in page/page.js, on the object lapoPage (the Keys panel:
// page/keys_panel.js, lapoKeysPanel); these are the game's side. The game runs on a thread of
// its own and the page's script on the page's: each call runs there, and the game's thread
// waits for it, so that what it passes may live on the game's stack.
#include "web/page_bridge.h"

#include <emscripten.h>

#include <array>
#include <vector>

#include "web/page_thread.h"

// The page's script names what the game passes $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace lapo {

namespace {

constexpr int kFieldSize = 256;

// A text of the page's, copied out in two calls: its length in bytes, then its bytes.
template <typename Length, typename Copy>
std::string pageText(Length length, Copy copy) {
  const int size = length();
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  copy(text.data(), size + 1);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

}  // namespace

// clang-format off
void pagePresent(std::span<const std::uint8_t> rgba, std::span<const PageBand> bands) {
  std::vector<int> numbers;
  for (const PageBand& band : bands)
    numbers.insert(numbers.end(), {band.top, band.rows, band.left, band.width});
  const auto size = static_cast<int>(rgba.size());
  const auto count = static_cast<int>(numbers.size());
  if (pagePresentInMemory(rgba.data(), size, numbers.data(), count)) return;
  MAIN_THREAD_EM_ASM({ lapoPage.present($0, $1, $2, $3); }, rgba.data(), size, numbers.data(),
                     count);
}

PageEvent pageNextEvent() {
  std::array<char, kFieldSize> text{};
  // The kind in bits 0-3, the modifiers in 4-8, a repeat in 9, the key's name from bit 10, its
  // character from bit 17, and in bit 25 whether it is the game's key already.
  const int packed = MAIN_THREAD_EM_ASM_INT({
    const event = lapoPage.nextEvent();
    if (!event) return 0;
    stringToUTF8(event.text || "", $0, $1);
    return event.kind | ((event.modifiers || 0) << 4) | ((event.repeat ? 1 : 0) << 9) |
           ((event.name || 0) << 10) | ((event.character || 0) << 17) |
           ((event.gameKey ? 1 : 0) << 25);
  }, text.data(), kFieldSize);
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

// The beep need not be waited for.
void pageBeep() {
  MAIN_THREAD_ASYNC_EM_ASM({ lapoPage.beep(); });
}

void pageTakeText(bool taking) {
  MAIN_THREAD_EM_ASM({ lapoPage.takeText($0 !== 0); }, taking ? 1 : 0);
}

void pageEnded(int status) {
  if (pageShared().pairing.exchange(0) != 0) {
    MAIN_THREAD_ASYNC_EM_ASM({ lapoStore.gameWaited(); });  // no wait comes after the last
  }
  MAIN_THREAD_EM_ASM({ lapoPage.ended($0); }, status);
}

std::string pageAddressFragment() {
  return pageText([] { return MAIN_THREAD_EM_ASM_INT({ return lengthBytesUTF8(location.hash); }); },
                  [](char* out, int size) {
                    MAIN_THREAD_EM_ASM({ stringToUTF8(location.hash, $0, $1); }, out, size);
                  });
}

void pageShowRival(const std::string& line) {
  MAIN_THREAD_EM_ASM({ lapoPage.showRival(UTF8ToString($0)); }, line.c_str());
}

std::string pageRememberedKeys() {
  return pageText(
      [] {
        return MAIN_THREAD_EM_ASM_INT({ return lengthBytesUTF8(lapoKeysPanel.remembered()); });
      },
      [](char* out, int size) {
        MAIN_THREAD_EM_ASM({ stringToUTF8(lapoKeysPanel.remembered(), $0, $1); }, out, size);
      });
}

void pageKeysRefused(const std::string& why) {
  MAIN_THREAD_EM_ASM({ lapoKeysPanel.refused(UTF8ToString($0)); }, why.c_str());
}
// clang-format on

}  // namespace lapo
