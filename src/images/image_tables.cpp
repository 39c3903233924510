// The picture tables as the game's artist drew them, and their rows of colour numbers.
#include "images/image_tables.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace lapo {

namespace {

template <std::size_t Rows>
using Drawing = std::array<std::string_view, Rows>;

// The car pictures and the block fill the top-left 10 x 10 of their 15 x 15 rows; the rest of
// those rows, and the last five rows, are 0. The obstacles are drawn whole.

// carImage[1]: heading up
constexpr Drawing<10> kCar1{{
    "....22....",
    "..4.22.4..",
    "..4.22.4..",
    "..422224..",
    "...2222...",
    "....22....",
    "....22....",
    ".4.2222.4.",
    ".4.2222.4.",
    ".4.7777.4.",
}};

// carImage[2]: heading up-right
constexpr Drawing<10> kCar2{{
    ".....4..22",
    "..4.4..222",
    ".4..22222.",
    "4...2222..",
    "....2222.4",
    ".2.222224.",
    "222222....",
    "72222...4.",
    ".7222..4..",
    "..72..4...",
}};

// carImage[3]: heading right
constexpr Drawing<10> kCar3{{
    "..........",
    "444.......",
    "......444.",
    "722..22...",
    "7222222222",
    "7222222222",
    "722..22...",
    "......444.",
    "444.......",
    "..........",
}};

// carImage[4]: heading down-right
constexpr Drawing<10> kCar4{{
    "..72..4...",
    ".7222..4..",
    "7222....4.",
    "22222.....",
    ".22222224.",
    "...22222.4",
    "4...2222..",
    ".4..22222.",
    "..4.4..222",
    ".....4..22",
}};

// carImage[5]: heading down
constexpr Drawing<10> kCar5{{
    ".4.7777.4.",
    ".4.2222.4.",
    ".4.2222.4.",
    "....22....",
    "....22....",
    "...2222...",
    "..422224..",
    "..4.22.4..",
    "..4.22.4..",
    "....22....",
}};

// carImage[6]: heading down-left
constexpr Drawing<10> kCar6{{
    "...4..27..",
    "..4..2227.",
    ".4....2227",
    ".....22222",
    ".4..222.2.",
    "4.2222....",
    "..2222...4",
    ".22222..4.",
    "222..4.4..",
    "22..4.....",
}};

// carImage[7]: heading left
constexpr Drawing<10> kCar7{{
    "..........",
    ".......444",
    ".44.......",
    "..222..227",
    "2222222227",
    "2222222227",
    "..222..227",
    ".44.......",
    ".......444",
    "..........",
}};

// carImage[8]: heading up-left
constexpr Drawing<10> kCar8{{
    "22..4.....",
    "222..4.4..",
    ".22222..4.",
    "..2222...4",
    "4.2222....",
    ".422222.2.",
    ".....22222",
    ".4....2227",
    "..4..2227.",
    "...4..27..",
}};

// blockImage
constexpr Drawing<10> kBlock{{
    "7777777777",
    "7888888188",
    "7888811888",
    "7881111888",
    "7888811111",
    "7888811188",
    "7881118888",
    "7818888888",
    "7888888888",
    "7777777777",
}};

// obstacleA
constexpr Drawing<24> kObstacleA{{
    "........................", "........................", "........................",
    ".........1..............", "..........1.............", "..........11............",
    "..........11............", "..........111...........", "..........1111..........",
    ".........111111.........", "........1111111.........", ".......111111111........",
    "......117711177111......", ".....117..717..7111.....", "....1177..717..77111....",
    "...11177..717..771111...", "..1111177711177711111...", "..11111111111111111111..",
    "..11141111111111141111..", "...111444444444441111...", "...111111111111111111...",
    ".....11111111111111.....", "........................", "........................",
}};

// obstacleB
constexpr Drawing<24> kObstacleB{{
    "..........666...........", ".......8..666...........", "........8.6666..........",
    ".........866............", ".....666668.............", ".....6666..8............",
    "......666..88...........", "...........888..........", "..........88888.........",
    ".........8888888........", "........888888888.......", ".......88888888888......",
    "......888..88888888.....", ".....888....88888888....", "....8888....8.888.888...",
    "...888888..888...88888..", "..88888888888888888888..", "..88888888888888888888..",
    "..88888888484888888888..", "...888884444444488888...", "....8888888448888888....",
    "......888888888888......", "........................", "........................",
}};

constexpr int kTableSize =
    ImageTables::kFirstWideRow * ImageTables::kNarrowWidth +
    (ImageTables::kRowCount - ImageTables::kFirstWideRow) * ImageTables::kWideWidth;
using Numbers = std::array<ColourNumber, kTableSize>;

// The colours a picture may hold; anything else in a drawing stops the build of the program.
constexpr ColourNumber colourOf(char pixel) {
  switch (pixel) {
    case '.':
      return 0;
    case '1':
    case '2':
    case '4':
    case '6':
    case '7':
    case '8':
      return static_cast<ColourNumber>(pixel - '0');
    default:
      throw std::logic_error("a picture holds a colour the game does not use");
  }
}

// Copies a drawing into `rows` x `width` numbers from `at` on, padding with 0 on the right and
// at the bottom; returns where the next picture starts.
template <std::size_t Rows>
constexpr std::size_t put(Numbers& numbers, std::size_t at, const Drawing<Rows>& picture, int rows,
                          int width) {
  if (Rows > static_cast<std::size_t>(rows)) throw std::logic_error("a picture is too tall");
  for (int y = 0; y < rows; ++y) {
    const std::string_view line = static_cast<std::size_t>(y) < Rows
                                      ? picture[static_cast<std::size_t>(y)]
                                      : std::string_view{};
    if (line.size() > static_cast<std::size_t>(width)) {
      throw std::logic_error("a picture is too wide");
    }
    for (int x = 0; x < width; ++x) {
      const std::size_t column = static_cast<std::size_t>(x);
      numbers[at++] = column < line.size() ? colourOf(line[column]) : ColourNumber{0};
    }
  }
  return at;
}

constexpr Numbers makeNumbers() {
  constexpr int kSmall = ImageTables::kNarrowWidth;
  constexpr int kLarge = ImageTables::kWideWidth;
  Numbers numbers{};
  std::size_t at = 0;
  for (const Drawing<10>* car : {&kCar1, &kCar2, &kCar3, &kCar4, &kCar5, &kCar6, &kCar7, &kCar8}) {
    at = put(numbers, at, *car, kSmall, kSmall);
  }
  at = put(numbers, at, kBlock, kSmall, kSmall);
  at = put(numbers, at, kObstacleA, kLarge, kLarge);
  at = put(numbers, at, kObstacleB, kLarge, kLarge);
  if (at != numbers.size()) throw std::logic_error("the tables do not fill 183 rows");
  return numbers;
}

constexpr Numbers kNumbers = makeNumbers();

constexpr std::size_t rowStart(int row) {
  const int narrow = row < ImageTables::kFirstWideRow ? row : ImageTables::kFirstWideRow;
  const int wide = row - narrow;
  return static_cast<std::size_t>(narrow * ImageTables::kNarrowWidth +
                                  wide * ImageTables::kWideWidth);
}

}  // namespace

std::span<const ColourNumber> ImageTables::row(int row) {
  if (row < 0 || row >= kRowCount) throw std::out_of_range("no such image table row");
  return std::span<const ColourNumber>(kNumbers).subspan(rowStart(row),
                                                         static_cast<std::size_t>(rowWidth(row)));
}

std::span<const ColourNumber> ImageTables::numbers() {
  return kNumbers;
}

ImageTableReader::ImageTableReader(int firstRow) : position_(rowStart(firstRow)) {
  if (firstRow < 0 || firstRow >= ImageTables::kRowCount) {
    throw std::out_of_range("no such image table row");
  }
}

int ImageTableReader::next() {
  if (position_ >= kNumbers.size()) throw std::out_of_range("read past the image tables");
  return kNumbers[position_++];
}

}  // namespace lapo
