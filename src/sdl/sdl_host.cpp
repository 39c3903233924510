// The window host: the window's input, presenting when the screen changed, the beep, pacing.
#include "sdl/sdl_host.h"

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "hosts/pacer.h"
#include "hosts/quit_signal.h"
#include "machine/compose.h"
#include "sdl/library_chatter.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_chooser.h"
#include "sdl/sdl_composition.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_help_overlay.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_pause_overlay.h"
#include "sdl/sdl_video.h"

namespace lapo {

namespace {

// While the game waits for a typed line or stands paused, the host looks at the quit flag
// this often.
constexpr int kLineWaitMillis = 50;

// SDL falls back on drivers that draw into memory when it finds no display; a player would
// see nothing, so only a run that asks for one by name (SDL_VIDEODRIVER, as tests do) gets it.
bool drawsNowhere(const char* driver) {
  for (const std::string_view invisible : {"offscreen", "dummy", "evdev"}) {
    if (driver != nullptr && driver == invisible) {
      const char* asked = std::getenv("SDL_VIDEODRIVER");
      return asked == nullptr || asked != invisible;
    }
  }
  return false;
}

SdlVideo openVideo(const SdlSubsystem& video, const WindowSettings& settings) {
  if (!video.started()) throw DisplayError(sdlFailure("cannot open a window"));
  if (drawsNowhere(SDL_GetCurrentVideoDriver())) {
    throw DisplayError("cannot open a window: no display was found");
  }
  try {
    return SdlVideo(settings);
  } catch (const FatalError& error) {
    throw DisplayError(error.what());
  }
}

}  // namespace

struct SdlHost::Impl {
  // The window opens first, the sound after it: with no display nothing of the sound is tried.
  explicit Impl(const WindowSettings& settings)
      : muffle(!settings.verbose), window(openVideo(video, settings)), input(window) {
    muffle.release();
  }

  void presentIfChanged(const Machine& machine);
  // True when it drew anything over the picture.
  bool drawOverlays(std::span<std::uint32_t, kComposedPixels> rgb, const Machine& machine,
                    const std::optional<CellPlace>& cursor);
  void holdWhilePaused(const Machine& machine);
  std::optional<CellPlace> cursorWanted(const Machine& machine) const;
  void checkQuit() const {
    if (input.quitAsked() || quitSignalled()) throw QuitRequest{};
  }

  LibraryChatterMuffle muffle;
  SdlLibrary library;
  SdlSubsystem video{SDL_INIT_VIDEO};
  // Without gamepads (no joystick support here) the game is played from the keyboard alone.
  SdlSubsystem gamepads{SDL_INIT_GAMECONTROLLER};
  SdlVideo window;
  SdlInput input;
  SdlBeeper beeper;
  Pacer pacer;
  std::uint64_t shownChanges = 0;
  bool lineInput = false;
  std::chrono::steady_clock::time_point lastKey;  // the cursor's blink starts again at each key
  std::optional<CellPlace> shownCursor;
  ComposedFrom composedFrom;
  bool overlaid = false;  // the host drew over the last picture
  std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kComposedPixels);
  PresentTotals totals;
};

// The text cursor shows while a line is typed, blinking, except over the input method's
// composition, which stands where the cursor is.
std::optional<CellPlace> SdlHost::Impl::cursorWanted(const Machine& machine) const {
  if (!lineInput || !input.composition().empty()) return std::nullopt;
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - lastKey)
                         .count();
  if (!cursorShown(since)) return std::nullopt;
  return cursorCell(machine.text);
}

// Only what changed since the last present is composed and uploaded. What is drawn over the
// picture (a ghost, the composition, the cursor, the notices) is not the machine's: the picture
// is composed whole, and shown whole, while there is any and once after it.
void SdlHost::Impl::presentIfChanged(const Machine& machine) {
  const std::optional<CellPlace> cursor = cursorWanted(machine);
  const bool redraw = input.takeRedraw();
  if (!redraw && machine.changes == shownChanges && cursor == shownCursor) return;
  const auto started = std::chrono::steady_clock::now();
  const std::span<std::uint32_t, kComposedPixels> rgb(frame.data(), kComposedPixels);
  if (overlaid) composedFrom.composed = false;
  ComposedRows rows =
      composeChanges(machine.plane, machine.palette, machine.text, composedFrom, rgb);
  overlaid = drawOverlays(rgb, machine, cursor);
  if (overlaid) rows.set();
  shownChanges = machine.changes;
  if (rows.none() && !redraw) return;  // changed nothing that shows: text printed again as it was
  window.present(rgb, rows, redraw);
  shownCursor = cursor;
  ++totals.presents;
  totals.nanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
}

// What is drawn over the picture, never in the machine: the program's own (a ghost car, unless
// F2 hid it), the input method's composition or the text cursor, the gamepad's chooser, and the
// help or the pause on top.
bool SdlHost::Impl::drawOverlays(std::span<std::uint32_t, kComposedPixels> rgb,
                                 const Machine& machine, const std::optional<CellPlace>& cursor) {
  bool drew = false;
  if (input.overlaysShown() && machine.drawOverlays) {
    machine.drawOverlays(rgb);
    drew = true;
  }
  if (!input.composition().empty()) {
    drawComposition(rgb, machine.text, input.composition());
    drew = true;
  }
  if (cursor) {
    drawTextCursor(rgb, *cursor);
    drew = true;
  }
  if (const auto digit = input.chooserDigit()) {
    drawChooserOverlay(rgb, *digit);
    drew = true;
  }
  if (input.helpShown()) {
    drawHelpOverlay(rgb);
    drew = true;
  } else if (input.paused()) {
    drawPauseOverlay(rgb);
    drew = true;
  }
  return drew;
}

// No display frame is served while the game is paused, so the modelled clock, and with it the
// race clock, stands still; the frame goes on as it was when the pause ends.
void SdlHost::Impl::holdWhilePaused(const Machine& machine) {
  while (input.paused()) {
    presentIfChanged(machine);
    input.wait(kLineWaitMillis);
    checkQuit();
    if (!input.paused()) {
      input.resume();
      pacer.restart();
      input.pump();  // what came after the pause's end
      checkQuit();
    }
  }
}

SdlHost::SdlHost(const WindowSettings& settings) {
  installQuitSignals();
  // The host handles Ctrl+C and SIGTERM itself, in the game's own time.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  impl_ = std::make_unique<Impl>(settings);
}

SdlHost::~SdlHost() = default;

void SdlHost::displayFrame(const Machine& machine) {
  impl_->input.pump();
  impl_->checkQuit();
  impl_->holdWhilePaused(machine);
  impl_->presentIfChanged(machine);
  impl_->pacer.keepPace(machine.clock.lastFrameDeadline());
}

std::optional<std::string> SdlHost::nextKey(InputMode mode, const Machine& machine) {
  Impl& host = *impl_;
  host.checkQuit();
  host.input.switchMode(mode, machine.text);
  if (mode == InputMode::kPoll) {
    host.lineInput = false;
    return host.input.takeKey();
  }
  if (!host.lineInput) host.lastKey = std::chrono::steady_clock::now();
  host.lineInput = true;
  // The line input waits: the screen is kept up to date and the program sleeps until a key
  // comes. Modelled time stands still meanwhile, so the pacer starts afresh afterwards.
  bool waited = false;
  for (;;) {
    host.input.pump();
    host.checkQuit();
    if (auto key = host.input.takeKey()) {
      if (waited) host.pacer.restart();
      host.lastKey = std::chrono::steady_clock::now();
      return key;
    }
    host.presentIfChanged(machine);
    host.input.wait(kLineWaitMillis);
    waited = true;
  }
}

void SdlHost::beep() {
  impl_->beeper.beep();
}

void SdlHost::discardTypedKeys() {
  impl_->input.pump();
  impl_->input.clearKeys();
}

std::optional<std::string> SdlHost::silence() const {
  if (!impl_->beeper.silent()) return std::nullopt;
  return impl_->beeper.failure();
}

void SdlHost::holdMessage(const Machine& machine) {
  Impl& host = *impl_;
  host.input.switchMode(InputMode::kPoll, machine.text);
  host.lineInput = false;
  host.input.pump();
  host.input.clearKeys();  // keys pressed before the message came do not count as read
  for (;;) {
    host.input.pump();
    if (host.input.takeKey() || host.input.quitAsked() || quitSignalled()) return;
    host.presentIfChanged(machine);
    host.input.wait(kLineWaitMillis);
  }
}

std::optional<std::string> SdlHost::scaleNote() const {
  return impl_->window.scaleNote();
}

SdlHost::PresentTotals SdlHost::presentTotals() const {
  return impl_->totals;
}

std::span<const std::uint32_t, kComposedPixels> SdlHost::shownPicture() const {
  return std::span<const std::uint32_t, kComposedPixels>(impl_->frame.data(), kComposedPixels);
}

WindowSettings SdlHost::windowNow() const {
  return impl_->window.settingsNow();
}

}  // namespace lapo
