// The game's thread and the page's: the game runs on a thread of its own and sleeps there until
// its deadline or the page's next event, while the page's thread only hands on what the player
// does and paints. These are the words the two share in the program's memory and the game's
// waits on them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace lapo {

// What the page's thread and the game's share. The page adds one to `events` for each event it
// queues and wakes the game; `moved` is 1 once the game went to another tab; `pairing` is 1 while
// the store waits for the game's next wait to keep the ghosts of a records write beside it;
// `watched` is 1 while the page watches each of the game's sleeps as it comes. The figures are
// the game's, read by the page as they stand.
struct PageShared {
  std::atomic<std::int32_t> events{0};
  std::atomic<std::int32_t> moved{0};
  std::atomic<std::int32_t> pairing{0};
  std::atomic<std::int32_t> watched{0};
  double busyMillis = 0;     // the time the game ran, not slept
  double modelMicros = 0;    // the modelled time reached
  double composeMillis = 0;  // the time composing its pictures took
  double yields = 0;         // how often it slept or waited
  double wakes = 0;          // how often an event of the page ended a wait for events early
  // A present handed over here, to a page that waits on `presented` in memory (`inMemory` 1)
  // rather than being called: it paints the picture once `presented` has gone past `painted`,
  // then sets `painted` to it, while the game waits.
  std::atomic<std::int32_t> inMemory{0};
  std::atomic<std::int32_t> presented{0};
  std::atomic<std::int32_t> painted{0};
  std::uint32_t rgba = 0;  // the present's picture, its size, its bands and how many numbers
  std::int32_t size = 0;
  std::uint32_t bands = 0;
  std::int32_t count = 0;
};
// The page's script reads the words at these offsets (page/page.js).
static_assert(offsetof(PageShared, moved) == 4 && offsetof(PageShared, pairing) == 8 &&
              offsetof(PageShared, watched) == 12);
static_assert(offsetof(PageShared, busyMillis) == 16 && offsetof(PageShared, yields) == 40 &&
              offsetof(PageShared, wakes) == 48);
static_assert(offsetof(PageShared, inMemory) == 56 && offsetof(PageShared, presented) == 60 &&
              offsetof(PageShared, painted) == 64 && offsetof(PageShared, rgba) == 68);

// The one shared block, told to the page the first time it is asked for.
PageShared& pageShared();

// Sleeps for `millis` whatever the page does meanwhile, as the window's host sleeps to its
// deadline.
void pageSleepFor(double millis);
// Sleeps until the page has queued an event since it counted `seen`, or `millis` have passed:
// true when an event ended it.
bool pageWaitForEvent(std::int32_t seen, double millis);
// Once the game has moved to another tab it never returns: the game stops where it waits.
void pageHoldIfMoved();
// Hands a present over in memory when the page takes it so, and waits until it is painted:
// false when the page must be called instead.
bool pagePresentInMemory(const void* rgba, int size, const int* bands, int count);
// Tells the store the game reached a wait, when it waits for that; and tells a watcher of the
// game's sleeps of this one (the time the game ran since the last, the modelled time, the time
// composing took so far), waiting until it has looked.
void pageReachedWait(double busyMillis, double modelMicros, double composeMillis);

}  // namespace lapo
