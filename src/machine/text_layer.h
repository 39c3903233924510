// The 80 x 25 text layer in front of the graphics: cells of Shift-JIS bytes, each with its
// text colour, a cursor, print zones and scrolling.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/change_stamps.h"

namespace lapo {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
// The text layer's eight colours, digital, apart from the palette: bit 0 blue, bit 1 red,
// bit 2 green.
inline constexpr int kTextBlack = 0;
inline constexpr int kTextBlue = 1;
inline constexpr int kTextRed = 2;
inline constexpr int kTextMagenta = 3;
inline constexpr int kTextGreen = 4;
inline constexpr int kTextCyan = 5;
inline constexpr int kTextYellow = 6;
inline constexpr int kTextWhite = 7;
inline constexpr int kDefaultTextColour = kTextWhite;

// A one-byte character fills one cell (kSingle). A two-byte character fills two: the lead byte
// in the left cell (kLead) and the trail byte in the right one (kTrail); the two are never
// separated.
enum class CellPart : std::uint8_t { kSingle, kLead, kTrail };

struct TextCell {
  std::uint8_t byte = ' ';
  std::uint8_t colour = kDefaultTextColour;
  CellPart part = CellPart::kSingle;
  bool operator==(const TextCell&) const = default;
};

// Rows and columns count from 1, as on the old machine. Printing past column 80 wraps to the
// next row; a line end on row 25 (or a wrap from it) scrolls the whole layer up one row.
class TextLayer {
 public:
  TextLayer() { clear(); }

  void clear();                      // all cells blank, cursor at row 1, column 1; the colour stays
  void locate(int row, int column);  // clamped to the screen
  int row() const { return row_; }
  int column() const { return column_; }
  void setColour(int colour) { colour_ = static_cast<std::uint8_t>(colour & 7); }
  int colour() const { return colour_; }

  // Shift-JIS bytes. A lead byte followed by a valid trail byte is one two-cell character;
  // any other byte (a lone lead byte included) takes one cell.
  void print(std::string_view sjis);
  void lineEnd();
  void nextZone();  // pad to the next 14-column print zone, or end the line from column 71 on
  // Moves the cursor back over the last `columns` cells on its row and blanks them (the line
  // editor's Backspace).
  void eraseBack(int columns);

  const TextCell& cell(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
  }
  // The cells each change altered, counted row by row from 0 (row 1, column 1).
  using CellChanges = ChangeStamps<kTextRows * kTextColumns>;
  const CellChanges& cellChanges() const { return cellChanges_; }

 private:
  // Writes one cell; only a cell that comes out different counts as changed, so text printed
  // again as it stands changes nothing.
  void put(int row, int column, const TextCell& cell) {
    const auto index = static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
    if (cells_[index] == cell) return;
    cells_[index] = cell;
    cellChanges_.mark(index);
  }
  void putCell(std::uint8_t byte, CellPart part);
  void breakPairAt(int column);
  void advanceRow();
  void scrollUp();

  std::array<TextCell, kTextRows * kTextColumns> cells_;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t colour_ = kDefaultTextColour;
  CellChanges cellChanges_;
};

}  // namespace lapo
