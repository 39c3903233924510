// Text rows of a dump as the screen shows them: 80 cells, where a full-width character takes
// two cells but is written once in NAME.txt.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lapo::testing {

// One character of a UTF-8 row with the number of cells it covers on the screen.
struct ScreenChar {
  std::string bytes;
  int cells = 1;
};

// ASCII and the half-width katakana take one cell; every other character of the screen's set
// (kanji, full-width kana, letters, symbols and the full-width space) takes two.
inline std::vector<ScreenChar> screenChars(const std::string& utf8) {
  std::vector<ScreenChar> chars;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    const bool halfWidthKana = code >= 0xFF61 && code <= 0xFF9F;
    chars.push_back({utf8.substr(i, length), code < 0x80 || halfWidthKana ? 1 : 2});
    i += length;
  }
  return chars;
}

// The text standing in cells column .. column + count - 1 (columns from 1).
inline std::string cellsAt(const std::string& row, int column, int count) {
  std::string text;
  int cell = 1;
  for (const ScreenChar& c : screenChars(row)) {
    if (cell >= column && cell + c.cells <= column + count) text += c.bytes;
    cell += c.cells;
  }
  return text;
}

// A whole row as NAME.txt writes it: each piece from its column, blanks elsewhere, 80 cells.
inline std::string screenRow(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string row;
  int cell = 1;
  for (const auto& [column, text] : pieces) {
    for (; cell < column; ++cell) row += ' ';
    for (const ScreenChar& c : screenChars(text)) {
      row += c.bytes;
      cell += c.cells;
    }
  }
  for (; cell <= 80; ++cell) row += ' ';
  return row;
}

}  // namespace lapo::testing
