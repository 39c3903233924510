// The picture's place and scale in the window.
#include "hosts/picture_layout.h"

#include <algorithm>

#include "machine/graphics_plane.h"

namespace lapo {

namespace {
int ceilDiv(int a, int b) {
  return (a + b - 1) / b;
}
}  // namespace

int pictureWidth(bool /*aspect*/) {
  return kScreenWidth;
}
int pictureHeight(bool aspect) {
  return aspect ? kAspectHeight : kScreenHeight;
}

int defaultScale(int desktopWidth, int desktopHeight, bool aspect) {
  return fittingScale(kLargestDefaultScale, desktopWidth, desktopHeight, aspect);
}

int fittingScale(int largest, int desktopWidth, int desktopHeight, bool aspect) {
  for (int scale = largest; scale > 1; --scale) {
    if (pictureWidth(aspect) * scale <= desktopWidth &&
        pictureHeight(aspect) * scale <= desktopHeight) {
      return scale;
    }
  }
  return 1;
}

PictureRect pictureRect(int outputWidth, int outputHeight, bool aspect) {
  const int baseWidth = pictureWidth(aspect);
  const int baseHeight = pictureHeight(aspect);
  PictureRect rect;
  const int scale = std::min(outputWidth / baseWidth, outputHeight / baseHeight);
  if (scale >= 1) {
    rect.width = baseWidth * scale;
    rect.height = baseHeight * scale;
  } else if (static_cast<long>(outputWidth) * baseHeight <=
             static_cast<long>(outputHeight) * baseWidth) {
    rect.width = std::max(outputWidth, 1);
    rect.height =
        std::max(1, static_cast<int>(static_cast<long>(rect.width) * baseHeight / baseWidth));
  } else {
    rect.height = std::max(outputHeight, 1);
    rect.width =
        std::max(1, static_cast<int>(static_cast<long>(rect.height) * baseWidth / baseHeight));
  }
  rect.x = (outputWidth - rect.width) / 2;
  rect.y = (outputHeight - rect.height) / 2;
  return rect;
}

int pictureScale(int outputWidth, int outputHeight, bool aspect) {
  return std::max(
      1, std::min(outputWidth / pictureWidth(aspect), outputHeight / pictureHeight(aspect)));
}

PictureRect pictureInWindow(int windowWidth, int windowHeight, int drawableWidth,
                            int drawableHeight, bool aspect) {
  const PictureRect drawn = pictureRect(drawableWidth, drawableHeight, aspect);
  if (drawableWidth == windowWidth && drawableHeight == windowHeight) return drawn;
  if (drawableWidth <= 0 || drawableHeight <= 0)
    return pictureRect(windowWidth, windowHeight, aspect);
  const auto across = [&](int x) {
    return static_cast<int>(static_cast<long>(x) * windowWidth / drawableWidth);
  };
  const auto down = [&](int y) {
    return static_cast<int>(static_cast<long>(y) * windowHeight / drawableHeight);
  };
  const int left = across(drawn.x);
  const int top = down(drawn.y);
  return {left, top, across(drawn.x + drawn.width) - left, down(drawn.y + drawn.height) - top};
}

Prescale prescaleFor(const PictureRect& picture) {
  return {std::max(1, ceilDiv(picture.width, kScreenWidth)),
          std::max(1, ceilDiv(picture.height, kScreenHeight))};
}

}  // namespace lapo
