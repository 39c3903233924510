// The window host: the host core (hosts/toolkit_host.h) on SDL. It shows the composed screen in
// a window, feeds the keyboard and the gamepads into the typed input, beeps, and sleeps on the
// system's clock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "hosts/picture_layout.h"
#include "machine/host.h"
#include "sdl/window_identity.h"
#include "toolkit/toolkit_host.h"

namespace lapo {

// No window can be opened (no display, no video driver).
struct DisplayError : FatalError {
  using FatalError::FatalError;
};

class SdlHost : public ToolkitHost {
 public:
  // Throws DisplayError when no window can be opened.
  explicit SdlHost(const WindowSettings& settings, const WindowIdentity& identity = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void beep() override;

  // Why the game runs silent, or nothing when it has sound.
  std::optional<std::string> silence() const;
  // Why the window has a smaller scale than was asked for, or nothing.
  std::optional<std::string> scaleNote() const;

  // The window as it is now, to be remembered for the next run.
  WindowSettings windowNow() const;

 private:
  void pump() override;
  void waitForEvents(int millis) override;
  void sleepUntil(std::optional<Clock::time_point> deadline) override;
  void show(PictureView rgb, const ComposedRows& rows, bool whole) override;
  void modeChanged(InputMode mode, const TextLayer& text) override;
  void lineExpected(bool expected, const TextLayer& text) override;
  void resumed() override;
  std::optional<int> chooserDigit() const override;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lapo
