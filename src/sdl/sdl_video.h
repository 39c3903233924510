// The window and what it shows: the composed screen scaled by whole numbers with nearest
// pixels, letterboxed in whatever size the window has, or at 4:3 with --aspect.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "hosts/picture_layout.h"
#include "machine/compose.h"
#include "sdl/sdl_handles.h"
#include "sdl/window_identity.h"

namespace lapo {

class SdlVideo {
 public:
  // Throws FatalError when there is no display to open a window on.
  explicit SdlVideo(const WindowSettings& settings, const WindowIcon& icon = {});

  // Shows one composed screen (0x00RRGGBB words) of which only `rows` changed since the last;
  // `whole` when the window needs all of it drawn again (exposed, resized, a new mode).
  void present(PictureView rgb, const ComposedRows& rows, bool whole);
  void toggleFullscreen();
  // Where the picture currently lies in the window, in window coordinates.
  PictureRect pictureInWindow() const;
  // What the window is now: full screen or not, its size out of full screen and the picture's
  // scale in that size.
  WindowSettings settingsNow() const;
  // Why the window has a smaller scale than was asked for, or nothing.
  const std::optional<std::string>& scaleNote() const { return scaleNote_; }

 private:
  int scaleFor(const WindowSettings& settings);
  void makeWindow(const WindowSettings& settings);
  void setIcon(const WindowIcon& icon);
  void makeRenderer();
  SDL_Texture* prescaledFor(const PictureRect& picture);
  void upload(PictureView rgb, const ComposedRows& rows);
  bool drawRows(const ComposedRows& rows, const PictureRect& picture);
  void drawWhole(const PictureRect& picture);

  bool aspect_;
  WindowSettings asked_;
  int windowedWidth_ = 0;  // the size to go back to from full screen
  int windowedHeight_ = 0;
  SdlWindowPtr window_;
  SdlRendererPtr renderer_;
  SdlTexturePtr screen_;     // 640 x 400, streaming, the composed screen
  SdlTexturePtr prescaled_;  // --aspect: the screen repeated by whole numbers
  Prescale prescale_{};
  std::optional<std::string> scaleNote_;
  // SDL's software renderer keeps the window's picture between presents, so only the changed
  // rows need drawing into it; other renderers draw the whole picture every time.
  bool keepsPicture_ = false;
  PictureRect drawnPicture_{};
};

}  // namespace lapo
