// The graphics side of the old screen: a 640 x 400 plane of colour numbers, the palette that
// decides how each number looks, and captured images drawn back by exclusive-or.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/change_stamps.h"

namespace lapo {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;
inline constexpr int kColourCount = 16;

using ColourNumber = std::uint8_t;

// A rectangle of colour numbers captured from the plane.
class Image {
 public:
  Image() = default;
  Image(int width, int height, std::vector<ColourNumber> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  ColourNumber at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  // The pixels of row `y`, `width()` of them.
  const ColourNumber* row(int y) const {
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
  }
  bool operator==(const Image&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<ColourNumber> pixels_;
};

// Corners are inclusive everywhere. Pixels outside the screen are never written; reading one
// gives -1, a colour no picture holds.
class GraphicsPlane {
 public:
  using Pixels = std::array<ColourNumber, kScreenWidth * kScreenHeight>;

  GraphicsPlane() { clear(); }

  void clear() {
    pixels_.fill(0);
    rowChanges_.markAll();
  }
  void setPixel(int x, int y, int colour);
  int pixel(int x, int y) const;
  void line(int x1, int y1, int x2, int y2, int colour);
  void box(int x1, int y1, int x2, int y2, int colour);
  void filledBox(int x1, int y1, int x2, int y2, int colour);
  Image capture(int x1, int y1, int x2, int y2) const;
  void drawImage(int x, int y, const Image& image);

  const Pixels& pixels() const { return pixels_; }
  // The rows each change touched (a superset of the pixels that took another colour).
  using RowChanges = ChangeStamps<kScreenHeight>;
  const RowChanges& rowChanges() const { return rowChanges_; }
  static bool onScreen(int x, int y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  }

 private:
  void markRows(int y1, int y2);
  void plot(int x1, int y1, int x2, int y2, int colour);  // a line's pixels, rows marked

  Pixels pixels_;
  RowChanges rowChanges_;
};

// Red, green and blue levels 0-15 of one palette entry.
struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const PaletteEntry&) const = default;
};

class Palette {
 public:
  Palette() { reset(); }

  void reset();  // the machine's default shades
  void set(int colour, int red, int green, int blue);
  const PaletteEntry& entry(int colour) const { return entries_[static_cast<std::size_t>(colour)]; }
  bool operator==(const Palette&) const = default;

 private:
  std::array<PaletteEntry, kColourCount> entries_;
};

}  // namespace lapo
