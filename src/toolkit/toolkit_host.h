// What a host that a player looks at does, whatever its toolkit (the window, the page): it
// presents only what changed with the host's notices over the picture, paces modelled time
// against real time, holds the game while it is paused, and waits for a typed line. A toolkit's
// host only translates its events into the typed input, sleeps, and puts pixels on its surface.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/key_bindings.h"
#include "hosts/pacer.h"
#include "hosts/typed_input.h"
#include "machine/compose.h"
#include "machine/host.h"
#include "overlays/help_overlay.h"
#include "overlays/typing_overlay.h"
#include "toolkit/player_keys.h"

namespace lapo {

class ToolkitHost : public Host {
 public:
  void displayFrame(const Machine& machine) override;
  std::optional<std::string> nextKey(InputMode mode, const Machine& machine) override;
  void discardTypedKeys() override;
  // Shows the screen until a key, the host's close or a quit signal.
  void holdMessage(const Machine& machine) override;

  // What presenting has cost so far, for measurements.
  struct PresentTotals {
    std::int64_t presents = 0;
    std::int64_t nanos = 0;
    std::int64_t composeNanos = 0;  // of it, composing the pictures and what is drawn over them
  };
  // With `flicker`, pictures are shown as the old machine showed them, a moving picture half
  // drawn included; without (the default), only pictures in which it stands whole.
  void setFlicker(bool flicker) { flicker_ = flicker; }
  PresentTotals presentTotals() const { return totals_; }
  // The game's controls as the program hands them, with the player's bindings: the help shows
  // them, the keys and the gamepad give them. Without, every key gives itself.
  void setBindings(KeyBindings bindings) { keys_.setBindings(std::move(bindings)); }
  const KeyBindings& bindings() const { return keys_.bindings(); }
  // F3 shows the Keys screen, on which the player binds the controls anew.
  void offerKeysScreen() { keys_.offerKeysScreen(); }
  // The lines F1 shows: the game's controls as bound now, then the host's own keys.
  std::vector<HelpLine> helpLinesShown() const;
  // The picture last presented, overlays included.
  PictureView shownPicture() const { return PictureView(frame_.data(), kComposedPixels); }

 protected:
  using Clock = Pacer::Clock;

  TypedInput& input() { return input_; }
  const TypedInput& input() const { return input_; }
  // Where a toolkit's key presses and gamepad buttons go.
  PlayerKeys& playerKeys() { return keys_; }
  const PlayerKeys& playerKeys() const { return keys_; }
  // Shows the picture now, whole.
  void presentWhole(const Machine& machine);
  // The modelled time the game had reached when it last handed over a frame or waited.
  double modelMicros() const { return modelMicros_; }

  // Handles every event waiting, up to one that pauses the game.
  virtual void pump() = 0;
  // Sleeps until an event comes or about `millis` pass, and handles what came.
  virtual void waitForEvents(int millis) = 0;
  // Sleeps until `deadline`; with nothing, the host may hand its thread on and come straight back.
  virtual void sleepUntil(std::optional<Clock::time_point> deadline) = 0;
  // Shows `rgb` of which only `rows` changed; `whole` when all of it must be drawn again.
  virtual void show(PictureView rgb, const ComposedRows& rows, bool whole) = 0;
  // The line input starts or ends: the toolkit turns its text input on or off.
  virtual void modeChanged(InputMode mode, const TextLayer& text) = 0;
  // The key polled for is followed at once by a typed line, or no longer: a toolkit whose line
  // takes text otherwise than its polls take keys may turn its text input on already.
  virtual void lineExpected(bool /*expected*/, const TextLayer& /*text*/) {}
  // The game goes on after a pause.
  virtual void resumed() {}
  // The gamepad's chooser, shown while the game polls.
  virtual std::optional<int> chooserDigit() const { return std::nullopt; }
  // Whose own keys the help lists: the window's, unless a toolkit's host says otherwise.
  virtual HelpHost helpHost() const {
    return keys_.keysScreenOffered() ? HelpHost::kWindowWithKeys : HelpHost::kWindow;
  }
  // Real time, for how long a notice stands.
  virtual Clock::time_point now() const { return Clock::now(); }

 private:
  void switchMode(InputMode mode, const Machine& machine);
  void expectLine(const Machine& machine);
  void presentIfChanged(const Machine& machine);
  // What the host draws of its own that comes and goes.
  struct Notices {
    std::optional<CellPlace> cursor;
    bool capsLock = false;
  };
  ComposedRows drawOverlays(Picture rgb, const Machine& machine, const Notices& notices);
  void holdWhilePaused(const Machine& machine);
  // Paused, or the Keys screen shown: the game stands.
  bool standing() const { return input_.paused() || keys_.keysScreenShown(); }
  std::optional<CellPlace> cursorWanted(const Machine& machine) const;
  bool capsLockNoticeWanted(const Machine& machine);
  void checkQuit() const;

  TypedInput input_;
  PlayerKeys keys_{input_};
  Pacer pacer_;
  std::uint64_t shownChanges_ = 0;
  Clock::time_point lastKey_;  // the cursor's blink starts again at each key
  std::optional<CellPlace> shownCursor_;
  std::optional<Clock::time_point> capsLockNoticeEnds_;
  bool capsLockNoticeShown_ = false;
  ComposedFrom composedFrom_;
  // The picture shown: the machine's, with what was drawn over it on `overlaid_`, rows that the
  // next present composes again.
  std::vector<std::uint32_t> frame_ = std::vector<std::uint32_t>(kComposedPixels);
  ComposedRows overlaid_;
  PresentTotals totals_;
  double modelMicros_ = 0;
  bool flicker_ = false;
  bool holding_ = false;
  bool lineExpected_ = false;  // the screen polls for a key that a typed line follows  // a message
                               // the program ends on stands on the screen
};

}  // namespace lapo
