// The window host: shows the composed screen in a window, takes the keyboard and the gamepads
// into the key buffer, beeps, and sleeps so that modelled time keeps step with real time. It
// holds the game's frame while the game is paused (the Pause key, a lost focus, the help),
// with its notices drawn over the picture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "machine/compose.h"
#include "machine/host.h"
#include "sdl/sdl_layout.h"

namespace lapo {

// No window can be opened (no display, no video driver).
struct DisplayError : FatalError {
  using FatalError::FatalError;
};

class SdlHost : public Host {
 public:
  // Throws DisplayError when no window can be opened.
  explicit SdlHost(const WindowSettings& settings);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void displayFrame(const Machine& machine) override;
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override;
  void beep() override;
  void discardTypedKeys() override;
  // Shows the screen until a key, the window's close or a quit signal.
  void holdMessage(const Machine& machine) override;

  // Why the game runs silent, or nothing when it has sound.
  std::optional<std::string> silence() const;
  // Why the window has a smaller scale than was asked for, or nothing.
  std::optional<std::string> scaleNote() const;

  // What presenting has cost so far, for measurements.
  struct PresentTotals {
    std::int64_t presents = 0;
    std::int64_t nanos = 0;
  };
  PresentTotals presentTotals() const;
  // The picture last presented, overlays included.
  std::span<const std::uint32_t, kComposedPixels> shownPicture() const;
  // The window as it is now, to be remembered for the next run.
  WindowSettings windowNow() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lapo
