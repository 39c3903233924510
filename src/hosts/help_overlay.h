// The controls, keyboard and gamepad, over the picture after F1, until any key.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "hosts/notice_box.h"
#include "machine/compose.h"

namespace lapo {

// One line of the help: what it does, its key, its gamepad button, each in its column.
struct HelpLine {
  std::string_view label;
  std::string_view key;
  std::string_view button;
};
// Where the key and the button columns start, in cells from the line's start: the longest
// label and the longest key with a button beside it end a blank before them.
inline constexpr std::size_t kHelpKeyColumn = 18;
inline constexpr std::size_t kHelpButtonColumn = 36;

std::span<const HelpLine> helpLines();
// The cells the help's lines take, centred on the screen; the box goes half a cell round them.
NoticeCells helpCells();
int helpLineWidth(const HelpLine& line);

ComposedRows drawHelpOverlay(std::span<std::uint32_t, kComposedPixels> rgb);

}  // namespace lapo
