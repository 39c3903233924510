// The game's waits on its own thread: futex waits on the words the page's thread shares.
#include "web/page_thread.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <cmath>

// The page's script names what the game passes $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace lapo {

namespace {

double nowMillis() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// No one ever wakes this word: a wait on it lasts its time.
std::atomic<std::int32_t> asleep{0};

}  // namespace

PageShared& pageShared() {
  static PageShared shared;
  static const bool told = [] {
    MAIN_THREAD_EM_ASM({ lapoPage.share($0); }, &shared);
    return true;
  }();
  static_cast<void>(told);
  return shared;
}

void pageSleepFor(double millis) {
  const double until = nowMillis() + millis;
  for (double left = millis; left > 0; left = until - nowMillis()) {
    emscripten_futex_wait(&asleep, 0, left);
  }
}

bool pageWaitForEvent(std::int32_t seen, double millis) {
  PageShared& shared = pageShared();
  const double until = nowMillis() + millis;
  for (double left = millis; left > 0; left = until - nowMillis()) {
    if (shared.events.load() != seen) return true;
    emscripten_futex_wait(&shared.events, static_cast<std::uint32_t>(seen), left);
  }
  return shared.events.load() != seen;
}

bool pagePresentInMemory(const void* rgba, int size, const int* bands, int count) {
  PageShared& shared = pageShared();
  if (shared.inMemory.load() == 0) return false;
  shared.rgba = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(rgba));
  shared.size = size;
  shared.bands = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(bands));
  shared.count = count;
  const std::int32_t next = shared.presented.load() + 1;
  shared.presented.store(next);
  emscripten_futex_wake(&shared.presented, 1);
  for (std::int32_t now = shared.painted.load(); now != next; now = shared.painted.load()) {
    emscripten_futex_wait(&shared.painted, static_cast<std::uint32_t>(now), INFINITY);
  }
  return true;
}

void pageHoldIfMoved() {
  if (pageShared().moved.load() == 0) return;
  for (;;) emscripten_futex_wait(&asleep, 0, INFINITY);
}

// The ghosts the game wrote since its records write were put into the files before this call
// reaches the page's thread: each file call waits for that thread to do it.
void pageReachedWait(double busyMillis, double modelMicros, double composeMillis) {
  PageShared& shared = pageShared();
  if (shared.pairing.exchange(0) != 0) MAIN_THREAD_ASYNC_EM_ASM({ lapoStore.gameWaited(); });
  if (shared.watched.load() != 0) {
    MAIN_THREAD_EM_ASM({ lapoPage.yielded($0, $1, $2); }, busyMillis, modelMicros, composeMillis);
  }
}

}  // namespace lapo
