// The game's pictures drawn as characters, one a pixel, side by side, and a reader that turns
// them into full 15 x 15 and 24 x 24 grids of colour numbers for the tests.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lapo::testing {

inline constexpr std::string_view kDrawnCars1to4 = R"(
Direction 1   Direction 2   Direction 3   Direction 4
....22....    .....4..22    ..........    ..72..4...
..4.22.4..    ..4.4..222    444.......    .7222..4..
..4.22.4..    .4..22222.    ......444.    7222....4.
..422224..    4...2222..    722..22...    22222.....
...2222...    ....2222.4    7222222222    .22222224.
....22....    .2.222224.    7222222222    ...22222.4
....22....    222222....    722..22...    4...2222..
.4.2222.4.    72222...4.    ......444.    .4..22222.
.4.2222.4.    .7222..4..    444.......    ..4.4..222
.4.7777.4.    ..72..4...    ..........    .....4..22)";

inline constexpr std::string_view kDrawnCars5to8 = R"(
Direction 5   Direction 6   Direction 7   Direction 8
.4.7777.4.    ...4..27..    ..........    22..4.....
.4.2222.4.    ..4..2227.    .......444    222..4.4..
.4.2222.4.    .4....2227    .44.......    .22222..4.
....22....    .....22222    ..222..227    ..2222...4
....22....    .4..222.2.    2222222227    4.2222....
...2222...    4.2222....    2222222227    .422222.2.
..422224..    ..2222...4    ..222..227    .....22222
..4.22.4..    .22222..4.    .44.......    .4....2227
..4.22.4..    222..4.4..    .......444    ..4..2227.
....22....    22..4.....    ..........    ...4..27..)";

inline constexpr std::string_view kDrawnBlock = R"(
7777777777
7888888188
7888811888
7881111888
7888811111
7888811188
7881118888
7818888888
7888888888
7777777777)";

inline constexpr std::string_view kDrawnObstacles = R"(
obstacleA                  obstacleB
........................   ..........666...........
........................   .......8..666...........
........................   ........8.6666..........
.........1..............   .........866............
..........1.............   .....666668.............
..........11............   .....6666..8............
..........11............   ......666..88...........
..........111...........   ...........888..........
..........1111..........   ..........88888.........
.........111111.........   .........8888888........
........1111111.........   ........888888888.......
.......111111111........   .......88888888888......
......117711177111......   ......888..88888888.....
.....117..717..7111.....   .....888....88888888....
....1177..717..77111....   ....8888....8.888.888...
...11177..717..771111...   ...888888..888...88888..
..1111177711177711111...   ..88888888888888888888..
..11111111111111111111..   ..88888888888888888888..
..11141111111111141111..   ..88888888484888888888..
...111444444444441111...   ...888884444444488888...
...111111111111111111...   ....8888888448888888....
.....11111111111111.....   ......888888888888......
........................   ........................
........................   ........................)";

using Grid = std::vector<std::vector<int>>;

// The lines of a drawing that hold pixels, without the heading line.
inline std::vector<std::string> pictureLines(std::string_view drawing) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= drawing.size()) {
    const std::size_t end = std::min(drawing.find('\n', start), drawing.size());
    const std::string line(drawing.substr(start, end - start));
    if (!line.empty() && (line[0] == '.' || (line[0] >= '0' && line[0] <= '9'))) {
      lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

// Cuts `width` characters from `column` of each line and pads with 0 to `size` x `size`.
inline Grid cutPicture(std::string_view drawing, std::size_t column, std::size_t width,
                       std::size_t size) {
  Grid grid(size, std::vector<int>(size, 0));
  const std::vector<std::string> lines = pictureLines(drawing);
  for (std::size_t y = 0; y < lines.size(); ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const char pixel = lines[y].at(column + x);
      grid.at(y).at(x) = pixel == '.' ? 0 : pixel - '0';
    }
  }
  return grid;
}

// The car pointing in `direction` 1-8, 15 x 15.
inline Grid drawnCar(int direction) {
  if (direction < 1 || direction > 8) throw std::out_of_range("no such heading");
  const std::string_view drawing = direction <= 4 ? kDrawnCars1to4 : kDrawnCars5to8;
  return cutPicture(drawing, static_cast<std::size_t>((direction - 1) % 4) * 14, 10, 15);
}

inline Grid drawnBlock() {
  return cutPicture(kDrawnBlock, 0, 10, 15);
}
inline Grid drawnObstacleA() {
  return cutPicture(kDrawnObstacles, 0, 24, 24);
}
inline Grid drawnObstacleB() {
  return cutPicture(kDrawnObstacles, 27, 24, 24);
}

}  // namespace lapo::testing
