// The browser host: shows the composed screen on the page's canvas, takes the page's keys and
// typed text into the key buffer, beeps through WebAudio, and hands the thread back to the
// browser at every display frame, sleeping so that modelled time keeps step with real time.
// While the tab is hidden the game waits where it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/host.h"
#include "machine/keyboard.h"

namespace lapo {

class WebHost : public Host {
 public:
  WebHost();

  void displayFrame(const Machine& machine) override;
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override;
  void beep() override;
  void discardTypedKeys() override;
  void finish(const Machine& machine) override;

 private:
  void pump();
  void switchMode(InputMode wanted);
  void presentIfChanged(const Machine& machine);
  // Sleeps until `deadline` on the page's clock, a hidden tab's time apart.
  void yieldUntil(double deadline, const Machine& machine);
  void keepPace(const Machine& machine);

  KeyBuffer keys_;
  InputMode mode_ = InputMode::kPoll;
  std::string composition_;
  bool redraw_ = true;
  std::uint64_t shownChanges_ = 0;
  std::vector<std::uint32_t> frame_;
  std::vector<std::uint8_t> rgba_;
  bool paced_ = false;
  double realStart_ = 0;
  std::int64_t modelStart_ = 0;
  double resumed_ = 0;  // when the game last got the thread back
};

}  // namespace lapo
