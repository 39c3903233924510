// Fuzzes the text layer: any bytes printed at any cursor and colour, mixed with line ends, zone
// steps, erasing and clearing, keep the cursor on the screen and never leave half a two-byte
// character in a cell.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "machine/charset.h"
#include "machine/text_layer.h"

namespace {

using lapo::CellPart;
using lapo::kTextColumns;
using lapo::kTextRows;
using lapo::TextLayer;

[[noreturn]] void fault(const char* what, int row, int column) {
  std::fprintf(stderr, "%s at row %d, column %d\n", what, row, column);
  std::abort();
}

void checkCursor(const TextLayer& layer) {
  // The cursor may stand just past column 80 after a print that filled the row.
  if (layer.row() < 1 || layer.row() > kTextRows || layer.column() < 1 ||
      layer.column() > kTextColumns + 1) {
    fault("cursor off the screen", layer.row(), layer.column());
  }
  if (layer.colour() < 0 || layer.colour() > 7) fault("text colour outside 0-7", 0, 0);
}

void checkRows(const TextLayer& layer, int first, int last) {
  for (int row = std::max(first, 1); row <= std::min(last, kTextRows); ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const auto& cell = layer.cell(row, column);
      if (cell.colour > 7) fault("cell colour outside 0-7", row, column);
      const bool leftIsLead = column > 1 && layer.cell(row, column - 1).part == CellPart::kLead;
      const bool rightIsTrail =
          column < kTextColumns && layer.cell(row, column + 1).part == CellPart::kTrail;
      switch (cell.part) {
        case CellPart::kLead:
          if (!rightIsTrail) fault("lead byte without its trail byte", row, column);
          if (!lapo::isLeadByte(cell.byte)) fault("lead cell holds no lead byte", row, column);
          break;
        case CellPart::kTrail:
          if (!leftIsLead) fault("trail byte without its lead byte", row, column);
          if (!lapo::isTrailByte(cell.byte)) fault("trail cell holds no trail byte", row, column);
          break;
        case CellPart::kSingle:
          break;
        default:
          fault("cell of no known part", row, column);
      }
    }
  }
}

// Reads the operations one by one from the input.
class Ops {
 public:
  Ops(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return pos_ < size_; }
  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int signedNumber() { return static_cast<std::int8_t>(byte()); }
  std::string_view bytes(std::size_t count) {
    const std::size_t n = count < size_ - pos_ ? count : size_ - pos_;
    const std::string_view run(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return run;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextLayer layer;
  Ops ops(data, size);
  while (ops.more()) {
    const int rowBefore = layer.row();
    switch (ops.byte() % 8) {
      case 0:
      case 1: {  // the commonest operation: a run of bytes
        const std::size_t count = ops.byte();
        const int row = layer.row();
        const int column = layer.column();
        const std::string_view run = ops.bytes(count);
        layer.print(run);
        // A single byte that starts no pair lands at the cursor, or at the start of the
        // next row when the cursor stood past the row's end.
        if (run.size() == 1 && column <= kTextColumns &&
            !lapo::isLeadByte(static_cast<std::uint8_t>(run[0]))) {
          const auto& cell = layer.cell(row, column);
          if (cell.byte != static_cast<std::uint8_t>(run[0]) || cell.part != CellPart::kSingle ||
              cell.colour != layer.colour()) {
            fault("printed byte not where the cursor stood", row, column);
          }
        }
        break;
      }
      case 2: {
        const int row = ops.signedNumber();
        const int column = ops.signedNumber();
        layer.locate(row, column);
        break;
      }
      case 3:
        layer.setColour(ops.signedNumber());
        break;
      case 4:
        layer.lineEnd();
        if (layer.column() != 1)
          fault("line end left the cursor off column 1", layer.row(), layer.column());
        break;
      case 5: {
        layer.nextZone();
        const int column = layer.column();
        if (column != 1 && (column - 1) % 14 != 0)
          fault("zone step off a zone", layer.row(), column);
        break;
      }
      case 6:
        layer.eraseBack(ops.signedNumber());
        break;
      case 7:
        if (ops.byte() == 0) layer.clear();  // rarely: a clear wipes what the input built
        break;
    }
    // After each step the rows it can have written (the one before for an erase, or for a
    // scroll that moved every row up); the whole layer at the end.
    checkCursor(layer);
    checkRows(layer, std::min(rowBefore, layer.row()) - 1, std::max(rowBefore, layer.row()));
  }
  checkRows(layer, 1, kTextRows);
  return 0;
}
