// The calls between the game and its page (page/page.js): the picture onto the canvas, the
// key and text events out of the page, the beep, the tab's visibility, the records' store, and
// yielding to the browser.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lapo {

// What the page saw happen, oldest first.
struct PageEvent {
  enum class Kind { kNone, kKeyDown, kText, kComposition };
  Kind kind = Kind::kNone;
  std::string key;    // KeyboardEvent.key, or the text typed or being composed (UTF-8)
  std::string code;   // KeyboardEvent.code
  int modifiers = 0;  // kPageShift, kPageCtrl, kPageAlt, kPageMeta
};

// 640 x 400 pixels as RGBA bytes.
void pagePresent(std::span<const std::uint8_t> rgba);
PageEvent pageNextEvent();
void pageBeep();
bool pageHidden();
// Whether the player wants the ghost car shown (the page's "ghost" box).
bool pageGhostShown();
// The line input has started or ended: the page moves the keyboard's focus to its text field
// for the input method, or back.
void pageTakeText(bool taking);
// Milliseconds on the page's clock (performance.now()).
double pageNow();
// Gives the browser the thread for `millis` (0: a turn of its event loop).
void pageSleep(double millis);
// The time the game ran (not slept) between two yields, and the modelled time reached, for the
// page's figures.
void pageCountBusy(double millis, double modelMicros);
// Puts the records folder into the browser's store and waits for it: 0, or the errno of the
// failure (ENOSPC for a full quota, EIO for a store that failed or is not there).
int pageSaveRecords();
// True when the store was read in at start-up.
bool pageStoreReady();
// The game has ended with `status`: the page says so and offers to start again.
void pageEnded(int status);

}  // namespace lapo
