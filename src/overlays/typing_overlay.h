// What the host shows over the picture while a name is typed, never entering the text layer:
// what the input method is still working on, underlined at the text cursor, and the blinking
// text cursor of the old machine's line input.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/compose.h"
#include "machine/text_layer.h"

namespace lapo {

// Each draws over the rows of one text row, which it gives.
ComposedRows drawComposition(Picture rgb, const TextLayer& text, std::string_view utf8);

// The cursor blinks: shown for the first half of every period, counted from the last key.
inline constexpr std::int64_t kCursorBlinkMillis = 800;
bool cursorShown(std::int64_t millisSinceKey);

struct CellPlace {
  int row = 1;
  int column = 1;
  bool operator==(const CellPlace&) const = default;
};
// The cell the next typed character goes into: after column 80 the start of the next row (on
// row 25, the last cell, as the row scrolls away only when typed into).
CellPlace cursorCell(const TextLayer& text);
// The cursor over the composed picture: the cell at `place` in inverted colours.
ComposedRows drawTextCursor(Picture rgb, CellPlace place);

}  // namespace lapo
