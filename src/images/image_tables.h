// ImageTables: the game's pictures as rows of colour numbers, from which the image bank is
// plotted at every start. '.' is colour 0; a digit is that colour number.
#pragma once

#include <span>

#include "machine/graphics_plane.h"

namespace lapo {

// 183 rows, read left to right and top to bottom: rows 0-134 of 15 numbers (the eight cars,
// 15 rows each for Direction 1-8, then the block), rows 135-182 of 24 (obstacleA, obstacleB).
class ImageTables {
 public:
  static constexpr int kRowCount = 183;
  static constexpr int kFirstWideRow = 135;
  static constexpr int kNarrowWidth = 15;
  static constexpr int kWideWidth = 24;

  static constexpr int rowWidth(int row) { return row < kFirstWideRow ? kNarrowWidth : kWideWidth; }
  static std::span<const ColourNumber> row(int row);
  // Every number of the tables, row after row.
  static std::span<const ColourNumber> numbers();
};

// The build's reading position: set to the first row of a picture, then takes the numbers one
// after another, running on into the next rows.
class ImageTableReader {
 public:
  explicit ImageTableReader(int firstRow);
  int next();

 private:
  std::size_t position_;
};

}  // namespace lapo
