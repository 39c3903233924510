// The calls between the game and its page (page/page.js): the picture onto the canvas, the
// key and text events out of the page, the beep, the tab's visibility, and yielding to the
// browser (the records' store is page_store.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/host_facts.h"
#include "hosts/key_table.h"
#include "machine/compose.h"

namespace lapo {

// What the page saw happen, oldest first.
struct PageEvent {
  PageEventKind kind = PageEventKind::kNone;
  KeyPress key;          // kKey: the key press, by the key table's name; kOverlays: 1 shown, 0 not
  bool gameKey = false;  // kKey: sent by the page's own controls as the game's key (the touch keys)
  std::string text;      // kText, kComposition: the text typed or being composed (UTF-8)
};

// A rectangle of the picture that changed: `rows` rows from `top`, `width` pixels from `left`.
struct PageBand {
  int top;
  int rows;
  int left;
  int width;
};

// 640 x 400 pixels as RGBA bytes, of which only the bands reach the canvas.
void pagePresent(std::span<const std::uint8_t> rgba, std::span<const PageBand> bands);
PageEvent pageNextEvent();
void pageBeep();
// The line input has started or ended: the page moves the keyboard's focus to its text field
// for the input method, or back.
void pageTakeText(bool taking);
// Gives the browser the thread for `millis` (0: a turn of its event loop). Once the game has
// moved to another tab it never returns: the game stops where it waits.
void pageSleep(double millis);
// The time the game ran (not slept) between two yields, the modelled time reached and the time
// composing its pictures took so far, for the page's figures.
void pageCountBusy(double millis, double modelMicros, double composeMillis);
// The game has ended with `status`: the page says so and offers to start again.
void pageEnded(int status);
// The page's address from its "#" on ("" when it has none): a link may carry a ghost there.
std::string pageAddressFragment();
// The page's line on the rival it was given.
void pageShowRival(const std::string& line);
// The key bindings the browser keeps for the page, as their lines ("" for none); the page's
// Keys panel says why when they are not used.
std::string pageRememberedKeys();
void pageKeysRefused(const std::string& why);

}  // namespace lapo
