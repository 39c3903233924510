// The window host: SDL's window, events, sound and sleep under the host core.
#include "sdl/sdl_host.h"

#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/library_chatter.h"
#include "platform/quit_signal.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_video.h"

namespace lapo {

namespace {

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

// The desktop groups the window with its menu entry by this name, which SDL reads from the
// environment as its video starts: X11's window class, and Wayland's app id. A name the player
// set there stays.
void nameWindow(const std::string& appId) {
  if (appId.empty()) return;
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

SdlVideo openVideo(const SdlSubsystem& video, const WindowSettings& settings,
                   const WindowIcon& icon) {
  if (!video.started()) throw DisplayError(sdlFailure("cannot open a window"));
  if (drawsNowhere(SDL_GetCurrentVideoDriver())) {
    throw DisplayError("cannot open a window: no display was found");
  }
  try {
    return SdlVideo(settings, icon);
  } catch (const FatalError& error) {
    throw DisplayError(error.what());
  }
}

}  // namespace

struct SdlHost::Impl {
  // The window opens first, the sound after it: with no display nothing of the sound is tried.
  Impl(const WindowSettings& settings, const WindowIcon& icon, TypedInput& typed, PlayerKeys& keys)
      : muffle(!settings.verbose),
        window(openVideo(video, settings, icon)),
        input(window, typed, keys) {
    muffle.release();
  }

  LibraryChatterMuffle muffle;
  SdlLibrary library;
  SdlSubsystem video{SDL_INIT_VIDEO};
  // Without gamepads (no joystick support here) the game is played from the keyboard alone.
  SdlSubsystem gamepads{SDL_INIT_GAMECONTROLLER};
  SdlVideo window;
  SdlInput input;
  SdlBeeper beeper;
};

SdlHost::SdlHost(const WindowSettings& settings, const WindowIdentity& identity) {
  installQuitSignals();
  // The host handles Ctrl+C and SIGTERM itself, in the game's own time.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  nameWindow(identity.appId);
  impl_ = std::make_unique<Impl>(settings, identity.icon, input(), playerKeys());
}

SdlHost::~SdlHost() = default;

void SdlHost::pump() {
  impl_->input.pump();
}

void SdlHost::waitForEvents(int millis) {
  impl_->input.wait(millis);
}

void SdlHost::sleepUntil(std::optional<Clock::time_point> deadline) {
  if (deadline) std::this_thread::sleep_until(*deadline);
}

void SdlHost::show(PictureView rgb, const ComposedRows& rows, bool whole) {
  impl_->window.present(rgb, rows, whole);
}

void SdlHost::modeChanged(InputMode mode, const TextLayer& text) {
  impl_->input.modeChanged(mode, text);
}

void SdlHost::lineExpected(bool expected, const TextLayer& text) {
  impl_->input.lineExpected(expected, text);
}

void SdlHost::resumed() {
  impl_->input.resume();
}

std::optional<int> SdlHost::chooserDigit() const {
  return impl_->input.chooserDigit();
}

void SdlHost::beep() {
  impl_->beeper.beep();
}

std::optional<std::string> SdlHost::silence() const {
  if (!impl_->beeper.silent()) return std::nullopt;
  return impl_->beeper.failure();
}

std::optional<std::string> SdlHost::scaleNote() const {
  return impl_->window.scaleNote();
}

WindowSettings SdlHost::windowNow() const {
  return impl_->window.settingsNow();
}

}  // namespace lapo
