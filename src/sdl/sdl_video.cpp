// Opening the window and presenting the composed screen in it.
#include "sdl/sdl_video.h"

#include <string_view>

#include "machine/host.h"

namespace lapo {

namespace {

constexpr char kWindowTitle[] = "LAPO";
// Room left on the desktop for the window's frame and the desktop's own bars.
constexpr int kDesktopMargin = 48;

void setScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
  SDL_SetTextureScaleMode(texture, mode);
}

// The picture is small and presented only when it changed, so SDL's software renderer, drawing
// straight into the window's memory, is quick everywhere. Opening OpenGL first (to see whether
// it runs on the processor, as on virtual machines, remote displays and Xvfb) would cost a tenth
// of a second before the first frame and tens of megabytes that stay. A player may still ask
// for another renderer with SDL_RENDER_DRIVER.
void preferSoftwareRenderer() {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SDL_Rect toSdl(const PictureRect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

SdlVideo::SdlVideo(const WindowSettings& settings, const WindowIcon& icon)
    : aspect_(settings.aspect), asked_(settings) {
  preferSoftwareRenderer();
  makeWindow(settings);
  setIcon(icon);
  makeRenderer();
  SDL_ShowWindow(window_.get());
}

// The asked-for scale, lowered to the largest that fits the desktop; with none asked for, the
// largest up to 3 that fits.
int SdlVideo::scaleFor(const WindowSettings& settings) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return settings.scale > 0 ? settings.scale : 1;
  const int width = usable.w - kDesktopMargin;
  const int height = usable.h - kDesktopMargin;
  if (settings.scale <= 0) return defaultScale(width, height, settings.aspect);
  const int scale = fittingScale(settings.scale, width, height, settings.aspect);
  if (scale < settings.scale) {
    scaleNote_ = "--scale " + std::to_string(settings.scale) + " does not fit the desktop (" +
                 std::to_string(usable.w) + " x " + std::to_string(usable.h) +
                 "); the window opens at --scale " + std::to_string(scale);
  }
  return scale;
}

void SdlVideo::makeWindow(const WindowSettings& settings) {
  // A remembered size is the window as the player left it; only a window made anew is sized
  // from the scale.
  const bool remembered = settings.width > 0 && settings.height > 0;
  const int scale = remembered ? 0 : scaleFor(settings);
  windowedWidth_ = remembered ? settings.width : pictureWidth(aspect_) * scale;
  windowedHeight_ = remembered ? settings.height : pictureHeight(aspect_) * scale;
  // Hidden until its renderer and picture are made, so the first thing seen is the screen.
  // Drawn in the display's own pixels where it has more of them than the desktop counts.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 windowedWidth_, windowedHeight_, flags));
  if (!window_) throw FatalError(sdlFailure("cannot open a window"));
  // Below scale 1 the text cannot be read. SDL takes no smallest size for a window in full
  // screen, nor gives it one when it leaves: the window gets it first and full screen after.
  SDL_SetWindowMinimumSize(window_.get(), pictureWidth(aspect_), pictureHeight(aspect_));
  if (settings.fullscreen) SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Windows takes the window's icon from the program's own, which holds every size it shows.
void SdlVideo::setIcon(const WindowIcon& icon) {
#ifdef _WIN32
  static_cast<void>(icon);
#else
  if (icon.size <= 0 || icon.pixels.size() != static_cast<std::size_t>(icon.size * icon.size))
    return;
  // SDL copies the pixels into the window's icon and never writes to them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(icon.pixels.data()), icon.size, icon.size, 32,
      icon.size * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;  // the window goes without its icon
  SDL_SetWindowIcon(window_.get(), surface);
  SDL_FreeSurface(surface);
#endif
}

void SdlVideo::makeRenderer() {
  // Presents are paced by the game's own clock; waiting for the monitor as well would make
  // the two fight.
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) throw FatalError(sdlFailure("cannot draw in the window"));
  screen_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888,
                                  SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
  if (!screen_) throw FatalError(sdlFailure("cannot make the screen's picture"));
  setScaleMode(screen_.get(), SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  keepsPicture_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && info.name != nullptr &&
                  std::string_view(info.name) == "software";
}

PictureRect SdlVideo::pictureInWindow() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  int drawableWidth = 0;
  int drawableHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &drawableWidth, &drawableHeight) != 0) {
    return pictureRect(width, height, aspect_);
  }
  return lapo::pictureInWindow(width, height, drawableWidth, drawableHeight, aspect_);
}

SDL_Texture* SdlVideo::prescaledFor(const PictureRect& picture) {
  if (!SDL_RenderTargetSupported(renderer_.get())) return nullptr;
  const Prescale wanted = prescaleFor(picture);
  if (prescaled_ && wanted.across == prescale_.across && wanted.down == prescale_.down) {
    return prescaled_.get();
  }
  prescaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888,
                                     SDL_TEXTUREACCESS_TARGET, kScreenWidth * wanted.across,
                                     kScreenHeight * wanted.down));
  if (!prescaled_) return nullptr;
  setScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
  prescale_ = wanted;
  return prescaled_.get();
}

// The runs of changed rows go to the screen's texture, each as one band.
void SdlVideo::upload(PictureView rgb, const ComposedRows& rows) {
  forEachBand(rows, [this, rgb](int first, int end) {
    const SDL_Rect band{0, first, kScreenWidth, end - first};
    SDL_UpdateTexture(screen_.get(), &band, rgb.data() + first * kScreenWidth,
                      kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
  });
}

// Draws only the changed bands into the picture the window keeps, at its whole-number scale.
// False when that cannot be done and the whole picture must be drawn.
bool SdlVideo::drawRows(const ComposedRows& rows, const PictureRect& picture) {
  if (!keepsPicture_ || aspect_ || !(picture == drawnPicture_)) return false;
  if (picture.width % kScreenWidth != 0 || picture.height % kScreenHeight != 0) return false;
  const int scale = picture.height / kScreenHeight;
  forEachBand(rows, [this, &picture, scale](int first, int end) {
    const SDL_Rect from{0, first, kScreenWidth, end - first};
    const SDL_Rect to{picture.x, picture.y + first * scale, picture.width, (end - first) * scale};
    SDL_RenderCopy(renderer_.get(), screen_.get(), &from, &to);
  });
  return true;
}

void SdlVideo::drawWhole(const PictureRect& picture) {
  SDL_Renderer* renderer = renderer_.get();
  SDL_Texture* source = screen_.get();
  if (aspect_) {
    if (SDL_Texture* prescaled = prescaledFor(picture)) {
      SDL_SetRenderTarget(renderer, prescaled);
      SDL_RenderCopy(renderer, screen_.get(), nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
      source = prescaled;
    }
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect target = toSdl(picture);
  SDL_RenderCopy(renderer, source, nullptr, &target);
  drawnPicture_ = picture;
}

void SdlVideo::present(PictureView rgb, const ComposedRows& rows, bool whole) {
  upload(rgb, rows);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  const PictureRect picture = pictureRect(width, height, aspect_);
  if (whole || !drawRows(rows, picture)) drawWhole(picture);
  SDL_RenderPresent(renderer_.get());
}

void SdlVideo::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) SDL_GetWindowSize(window_.get(), &windowedWidth_, &windowedHeight_);
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowSettings SdlVideo::settingsNow() const {
  WindowSettings now = asked_;
  now.fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  now.width = windowedWidth_;
  now.height = windowedHeight_;
  if (!now.fullscreen) SDL_GetWindowSize(window_.get(), &now.width, &now.height);
  // The scale that was shown, lowered as it was to fit, agreeing with the size kept.
  now.scale = pictureScale(now.width, now.height, aspect_);
  return now;
}

}  // namespace lapo
