// The calls between the game and its page (page/page.js): the picture onto the canvas, the
// key and text events out of the page, the beep, the tab's visibility, and yielding to the
// browser (the records' store is page_store.h).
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
// Gives the browser the thread for `millis` (0: a turn of its event loop). Once the game has
// moved to another tab it never returns: the game stops where it waits.
void pageSleep(double millis);
// The time the game ran (not slept) between two yields, and the modelled time reached, for the
// page's figures.
void pageCountBusy(double millis, double modelMicros);
// The game has ended with `status`: the page says so and offers to start again.
void pageEnded(int status);

}  // namespace lapo
