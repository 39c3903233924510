// The text layer: printing Shift-JIS bytes into cells, wrapping, scrolling and print zones.
#include "machine/text_layer.h"

#include <algorithm>

#include "machine/charset.h"

namespace lapo {

namespace {

constexpr int kZoneWidth = 14;
constexpr int kLastZoneStart = 71;  // a zone step that would reach here ends the line instead

}  // namespace

void TextLayer::clear() {
  cells_.fill(TextCell{});
  cellChanges_.markAll();
  row_ = 1;
  column_ = 1;
}

void TextLayer::locate(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kTextColumns);
}

void TextLayer::print(std::string_view sjis) {
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto lead = static_cast<std::uint8_t>(sjis[pos]);
    if (charLength(sjis, pos) == 2) {
      // A two-byte character never splits over two rows.
      if (column_ >= kTextColumns) advanceRow();
      putCell(lead, CellPart::kLead);
      putCell(static_cast<std::uint8_t>(sjis[pos + 1]), CellPart::kTrail);
      pos += 2;
    } else {
      putCell(lead, CellPart::kSingle);
      pos += 1;
    }
  }
}

void TextLayer::putCell(std::uint8_t byte, CellPart part) {
  if (column_ > kTextColumns) advanceRow();
  breakPairAt(column_);
  put(row_, column_, TextCell{byte, colour_, part});
  ++column_;
}

// Before a cell is written, the other half of a two-byte character standing there is blanked,
// so no half character is ever left behind.
void TextLayer::breakPairAt(int column) {
  TextCell cell = this->cell(row_, column);
  if (cell.part == CellPart::kLead && column < kTextColumns) {
    put(row_, column + 1, TextCell{' ', cell.colour, CellPart::kSingle});
  } else if (cell.part == CellPart::kTrail && column > 1) {
    put(row_, column - 1, TextCell{' ', cell.colour, CellPart::kSingle});
  }
  cell.part = CellPart::kSingle;
  put(row_, column, cell);
}

void TextLayer::lineEnd() {
  advanceRow();
}

void TextLayer::nextZone() {
  const int spaces = kZoneWidth - (column_ - 1) % kZoneWidth;
  if (column_ + spaces >= kLastZoneStart) {
    lineEnd();
    return;
  }
  print(std::string(static_cast<std::size_t>(spaces), ' '));
}

void TextLayer::eraseBack(int columns) {
  for (int i = 0; i < columns; ++i) {
    if (column_ > 1) {
      --column_;
    } else if (row_ > 1) {
      --row_;
      column_ = kTextColumns;
    } else {
      return;
    }
    breakPairAt(column_);
    put(row_, column_, TextCell{' ', colour_, CellPart::kSingle});
  }
}

void TextLayer::advanceRow() {
  column_ = 1;
  if (row_ < kTextRows) {
    ++row_;
  } else {
    scrollUp();
  }
}

void TextLayer::scrollUp() {
  std::copy(cells_.begin() + kTextColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kTextColumns, cells_.end(), TextCell{});
  cellChanges_.markAll();
}

}  // namespace lapo
