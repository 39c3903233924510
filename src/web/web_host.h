// The browser host: the host core (hosts/toolkit_host.h) on the page. It shows the composed
// screen on the page's canvas, feeds the page's keys, typed text and visibility into the typed
// input, gives the page's gamepads as the window gives its own (hosts/gamepad_keys.h), beeps
// through WebAudio, and hands the thread back to the browser at every display frame, sleeping
// so that modelled time keeps step with real time.
#pragma once

#include <cstdint>
#include <optional>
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

 private:
  // The page's queue of what it saw: keys by name, text, composition, hidden or shown.
  void pump() override;
  // Turns the page's text field on for the name entry, and off.
  void modeChanged(InputMode mode, const TextLayer& text) override;
  // Only the changed rows go to the canvas, as RGBA.
  void show(PictureView rgb, const ComposedRows& rows, bool whole) override;
  // Each wait and sleep hands the thread back to the browser, even for no time at all.
  void sleepUntil(std::optional<Clock::time_point> deadline) override;
  void waitForEvents(int millis) override;
  // The gamepad's chooser over the menus, its held direction after a pause, the help's lines.
  std::optional<int> chooserDigit() const override;
  void resumed() override;
  HelpHost helpHost() const override { return HelpHost::kPage; }
  void padEvent(const PageEvent& event);
  // Keys reach the game: it polls, and neither stands paused nor shows the Keys screen.
  bool live() const { return input().live() && !playerKeys().keysScreenShown(); }
  // Gives the browser the thread for `millis`, counting the time the game ran before.
  void yieldFor(double millis);
  bool toRgba(std::uint32_t word, int pixel);

  GamepadKeys pad_;
  std::vector<std::uint8_t> rgba_;
  Clock::time_point resumed_;  // when the game last got the thread back
};

}  // namespace lapo
