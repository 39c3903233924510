// The frame behind the host's notices over the picture (the pause, the help, the gamepad's
// chooser): a dark box with a light edge around a block of text cells.
#pragma once

#include <cstdint>
#include <span>

#include "machine/compose.h"

namespace lapo {

inline constexpr std::uint32_t kNoticeInk = 0x00FFFFFF;
inline constexpr std::uint32_t kNoticeMarked = 0x00FFDD00;

// Text cells are counted from 1, as on the text layer; the box takes a half cell more on
// every side so that the text does not touch its edge.
struct NoticeCells {
  int firstRow;
  int lastRow;
  int firstColumn;
  int lastColumn;
};

// Gives the rows the box covers, as every notice drawn in it does.
ComposedRows drawNoticeBox(Picture rgb, const NoticeCells& cells);

}  // namespace lapo
