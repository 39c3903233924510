// The image bank: the car in its eight headings, the wall block and the two obstacles, plotted
// from the image tables onto the screen and captured at every start of the game.
#pragma once

#include <array>

#include "platform/screen.h"

namespace lapo {

struct Game;

struct ImageBank {
  std::array<Image, 9> carImage;  // indexed by Direction, 1-8; [0] is unused
  Image blockImage;
  Image obstacleA;
  Image obstacleB;
};

void buildImageBank(Game& game);

}  // namespace lapo
