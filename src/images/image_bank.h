// The image bank: the car in its eight headings, the wall block and the two obstacles, plotted
// from the image tables onto the screen and captured at every start of the game.
#pragma once

#include <array>

#include "game/game_state.h"
#include "machine/graphics_plane.h"
#include "machine/screen_services.h"

namespace lapo {

// The pictures of the bank; the car has one for each heading.
enum class Picture { kCar, kBlock, kObstacleA, kObstacleB };

struct ImageBank {
  std::array<Image, 9> carImage;  // indexed by Direction, 1-8; [0] is unused
  Image blockImage;
  Image obstacleA;
  Image obstacleB;

  // `heading` (1-8) only for the car.
  const Image& image(Picture picture, int heading = 0) const;
  Image& image(Picture picture, int heading = 0);
  const Image& car(int heading) const { return image(Picture::kCar, heading); }
};

// Plots every picture and captures it into `bank`, with a frame wait after each heading of the
// car; `state` gives the wait its length and takes its clock ticks.
void buildImageBank(ScreenServices& services, GameState& state, ImageBank& bank);

}  // namespace lapo
