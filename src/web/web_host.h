// The browser host: the host core (hosts/toolkit_host.h) on the page. It shows the composed
// screen on the page's canvas, feeds the page's keys, typed text and visibility into the typed
// input, gives the page's gamepads as the window gives its own (hosts/gamepad_keys.h), beeps
// through WebAudio, and sleeps on the game's own thread so that modelled time keeps step with
// real time, woken early by the page's events where the window's host would be.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/gamepad_keys.h"
#include "toolkit/toolkit_host.h"
#include "web/page_bridge.h"

namespace lapo {

class WebHost : public ToolkitHost {
 public:
  WebHost();

  void beep() override;
  void finish(const Machine& machine) override;
  // The page says itself that the game has ended, and keeps its screen.
  void holdMessage(const Machine& /*machine*/) override {}
  // Called on the page's thread (the Keys panel): the game takes `bindings` the next time it
  // looks at the page's events, before the events that came after them.
  void offerBindings(KeyBindings bindings);
  // Called on the page's thread: the lines F1 shows over the screen, one a line, as the game
  // last drew them or took new bindings.
  std::string helpText() const;
  // The game's thread: the bindings the game plays with from now on.
  void takeBindings(KeyBindings bindings);

 private:
  // The page's queue of what it saw: keys by name, text, composition, hidden or shown.
  void pump() override;
  // Turns the page's text field on for the name entry, and off.
  void modeChanged(InputMode mode, const TextLayer& text) override;
  // Only the changed rows go to the canvas, as RGBA.
  void show(PictureView rgb, const ComposedRows& rows, bool whole) override;
  // The game's thread sleeps to the deadline; a wait for events ends early at the page's next.
  void sleepUntil(std::optional<Clock::time_point> deadline) override;
  void waitForEvents(int millis) override;
  // The gamepad's chooser over the menus, its held direction after a pause, the help's lines.
  std::optional<int> chooserDigit() const override;
  void resumed() override;
  HelpHost helpHost() const override { return HelpHost::kPage; }
  void padEvent(const PageEvent& event);
  // Keys reach the game: it polls, and neither stands paused nor shows the Keys screen.
  bool live() const { return input().live() && !playerKeys().keysScreenShown(); }
  // Before and after each sleep or wait: the time the game ran counted for the page's figures,
  // and the game stopped for good once it moved to another tab.
  void beforeSleep();
  void afterSleep();
  void publishHelp();
  bool toRgba(std::uint32_t word, int pixel);

  GamepadKeys pad_;
  std::vector<std::uint8_t> rgba_;
  Clock::time_point resumed_;       // when the game last woke
  std::int32_t seenEvents_ = -1;    // the page's count of its events at the last look at them
  bool eventsLeft_ = false;         // a pause came before the page's queue was read to its end
  std::optional<bool> textWanted_;  // the page's text field to take the keys, or not, at the sleep
  mutable std::mutex offered_;      // guards the two below, shared with the page's thread
  std::optional<KeyBindings> offeredBindings_;
  std::string helpText_;
};

}  // namespace lapo
