// The image bank: the car in its eight headings, the wall block and the two obstacles, plotted
// from the image tables onto the screen and captured at every start of the game.
#pragma once

#include <array>

#include "game/game_state.h"
#include "machine/graphics_plane.h"
#include "machine/screen_services.h"

namespace lapo {

// A place on the graphics plane: a picture's top-left corner.
struct Spot {
  int x;
  int y;
};

// Where the build plots and captures the pictures, and where the game finds them after it: the
// cars at the start of the race, the block at the corner of the wall, the two obstacles where
// the bottom wall will stand (the drive screen takes them away there).
inline constexpr Spot kStartSpot{31, 31};
inline constexpr Spot kBlockSpot{11, 11};
inline constexpr Spot kObstacleASpot{581, 231};
inline constexpr Spot kObstacleBSpot{611, 231};
inline constexpr int kCarSize = 15;  // the car's square, in every heading
inline constexpr int kBlockSize = 15;
inline constexpr int kObstacleSize = 24;

// The wall's grid: blocks stand every 10 pixels from the corner block, the top wall along its
// row as far as x 611.
inline constexpr int kWallStep = 10;
inline constexpr int kWallLastX = 611;

// The pictures of the bank; the car has one for each heading.
enum class BankImage { kCar, kBlock, kObstacleA, kObstacleB };

struct ImageBank {
  std::array<Image, 9> carImage;  // indexed by Direction, 1-8; [0] is unused
  Image blockImage;
  Image obstacleA;
  Image obstacleB;

  // `heading` (1-8) only for the car.
  const Image& image(BankImage picture, int heading = 0) const;
  Image& image(BankImage picture, int heading = 0);
  const Image& car(int heading) const { return image(BankImage::kCar, heading); }
};

// Plots every picture and captures it into `bank`, with a frame wait after each heading of the
// car; `state` gives the wait its length and takes its clock ticks.
void buildImageBank(ScreenServices& services, GameState& state, ImageBank& bank);

}  // namespace lapo
