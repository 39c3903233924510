// The graphics plane, its drawing operations and the palette.
#include "machine/graphics_plane.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace lapo {

namespace {

// The machine's shades before the game changes any: the eight digital colours, grey, and their
// darker halves.
constexpr std::array<PaletteEntry, kColourCount> kDefaultPalette{{
    {0, 0, 0},
    {0, 0, 15},
    {15, 0, 0},
    {15, 0, 15},
    {0, 15, 0},
    {0, 15, 15},
    {15, 15, 0},
    {15, 15, 15},
    {7, 7, 7},
    {0, 0, 10},
    {10, 0, 0},
    {10, 0, 10},
    {0, 10, 0},
    {0, 10, 10},
    {10, 10, 0},
    {10, 10, 10},
}};

std::size_t indexOf(int x, int y) {
  return static_cast<std::size_t>(y * kScreenWidth + x);
}

ColourNumber toColour(int colour) {
  return static_cast<ColourNumber>(colour & 0x0F);
}

}  // namespace

Image::Image(int width, int height, std::vector<ColourNumber> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  if (width < 0 || height < 0 || pixels_.size() != static_cast<std::size_t>(width * height)) {
    throw std::invalid_argument("image size does not match its pixels");
  }
}

void GraphicsPlane::markRows(int y1, int y2) {
  if (y1 > y2) std::swap(y1, y2);
  if (y2 < 0 || y1 >= kScreenHeight) return;
  rowChanges_.mark(static_cast<std::size_t>(std::max(y1, 0)),
                   static_cast<std::size_t>(std::min(y2, kScreenHeight - 1)));
}

void GraphicsPlane::setPixel(int x, int y, int colour) {
  if (!onScreen(x, y)) return;
  pixels_[indexOf(x, y)] = toColour(colour);
  rowChanges_.mark(static_cast<std::size_t>(y));
}

int GraphicsPlane::pixel(int x, int y) const {
  return onScreen(x, y) ? pixels_[indexOf(x, y)] : -1;
}

void GraphicsPlane::line(int x1, int y1, int x2, int y2, int colour) {
  markRows(y1, y2);
  plot(x1, y1, x2, y2, colour);
}

void GraphicsPlane::plot(int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if (onScreen(x1, y1)) pixels_[indexOf(x1, y1)] = toColour(colour);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void GraphicsPlane::box(int x1, int y1, int x2, int y2, int colour) {
  line(x1, y1, x2, y1, colour);
  line(x1, y2, x2, y2, colour);
  line(x1, y1, x1, y2, colour);
  line(x2, y1, x2, y2, colour);
}

void GraphicsPlane::filledBox(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 <= x2) markRows(y1, y2);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) pixels_[indexOf(x, y)] = toColour(colour);
  }
}

Image GraphicsPlane::capture(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  std::vector<ColourNumber> captured;
  captured.reserve(static_cast<std::size_t>(width * height));
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int colour = pixel(x, y);
      captured.push_back(colour < 0 ? ColourNumber{0} : static_cast<ColourNumber>(colour));
    }
  }
  return Image(width, height, std::move(captured));
}

void GraphicsPlane::drawImage(int x, int y, const Image& image) {
  if (image.width() > 0 && image.height() > 0 && x < kScreenWidth && x + image.width() > 0) {
    markRows(y, y + image.height() - 1);
  }
  // The part of the image on the screen, cut once; each of its rows is one run of pixels.
  const int firstColumn = std::max(0, -x);
  const int endColumn = std::min(image.width(), kScreenWidth - x);
  const int firstRow = std::max(0, -y);
  const int endRow = std::min(image.height(), kScreenHeight - y);
  if (firstColumn >= endColumn) return;
  const auto count = static_cast<std::size_t>(endColumn - firstColumn);
  for (int row = firstRow; row < endRow; ++row) {
    ColourNumber* const target = &pixels_[indexOf(x + firstColumn, y + row)];
    const ColourNumber* const source = image.row(row) + firstColumn;
    for (std::size_t i = 0; i < count; ++i) {
      target[i] = static_cast<ColourNumber>(target[i] ^ source[i]);
    }
  }
}

void Palette::reset() {
  entries_ = kDefaultPalette;
}

void Palette::set(int colour, int red, int green, int blue) {
  auto level = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 15)); };
  entries_[static_cast<std::size_t>(colour & 0x0F)] = {level(red), level(green), level(blue)};
}

}  // namespace lapo
