// Opening the window and presenting the composed screen in it.
#include "sdl/sdl_video.h"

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

SdlVideo::SdlVideo(const WindowSettings& settings) : aspect_(settings.aspect) {
  preferSoftwareRenderer();
  makeWindow(settings);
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
  const int scale = scaleFor(settings);
  // Hidden until its renderer and picture are made, so the first thing seen is the screen.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 pictureWidth(aspect_) * scale, pictureHeight(aspect_) * scale,
                                 flags));
  if (!window_) throw FatalError(sdlFailure("cannot open a window"));
  // Below scale 1 the text cannot be read.
  SDL_SetWindowMinimumSize(window_.get(), pictureWidth(aspect_), pictureHeight(aspect_));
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
}

PictureRect SdlVideo::pictureInWindow() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return pictureRect(width, height, aspect_);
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

void SdlVideo::present(std::span<const std::uint32_t, kComposedPixels> rgb) {
  SDL_Renderer* renderer = renderer_.get();
  SDL_UpdateTexture(screen_.get(), nullptr, rgb.data(), kScreenWidth * sizeof(std::uint32_t));
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  const PictureRect picture = pictureRect(width, height, aspect_);
  const SDL_Rect target = toSdl(picture);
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
  SDL_RenderCopy(renderer, source, nullptr, &target);
  SDL_RenderPresent(renderer);
}

void SdlVideo::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace lapo
