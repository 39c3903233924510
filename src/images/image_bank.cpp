// The image bank: each picture is plotted pixel by pixel from the image tables onto the visible
// screen and captured from there, so the player watches the car turn through its headings.
#include "images/image_bank.h"

#include <cstddef>

#include "game/frame_wait.h"
#include "images/image_tables.h"

namespace lapo {

namespace {

struct BuildStep {
  BankImage picture;
  int direction;  // for a car: the heading it points in
  int firstRow;   // where its numbers start in the image tables
  int left;
  int top;
  int size;  // the plotted and captured square
};

// The obstacles are plotted where the bottom wall will stand, the cars where the race starts,
// the block at the top-left corner of the wall. The last car and the block stay on the services.
constexpr BuildStep car(int heading, int firstRow) {
  return {BankImage::kCar, heading, firstRow, kStartSpot.x, kStartSpot.y, kCarSize};
}

constexpr BuildStep kBuildSteps[] = {
    {BankImage::kObstacleB, 0, 159, kObstacleBSpot.x, kObstacleBSpot.y, kObstacleSize},
    {BankImage::kObstacleA, 0, 135, kObstacleASpot.x, kObstacleASpot.y, kObstacleSize},
    car(1, 0),
    car(2, 15),
    car(3, 30),
    car(4, 45),
    car(5, 60),
    car(6, 75),
    car(7, 90),
    car(8, 105),
    {BankImage::kBlock, 0, 120, kBlockSpot.x, kBlockSpot.y, kBlockSize},
};

// A plain set of every pixel, zeros included, so nothing of a picture plotted there before
// remains.
void plotPicture(ScreenServices& services, const BuildStep& step) {
  ImageTableReader tables(step.firstRow);
  for (int y = step.top; y < step.top + step.size; ++y) {
    for (int x = step.left; x < step.left + step.size; ++x) services.setPixel(x, y, tables.next());
  }
}

// The bank's image of `picture`, for a const bank or not.
template <typename Bank>
auto& pictureIn(Bank& bank, BankImage picture, int heading) {
  switch (picture) {
    case BankImage::kCar:
      return bank.carImage[static_cast<std::size_t>(heading)];
    case BankImage::kObstacleA:
      return bank.obstacleA;
    case BankImage::kObstacleB:
      return bank.obstacleB;
    case BankImage::kBlock:
      break;
  }
  return bank.blockImage;
}

}  // namespace

const Image& ImageBank::image(BankImage picture, int heading) const {
  return pictureIn(*this, picture, heading);
}

Image& ImageBank::image(BankImage picture, int heading) {
  return pictureIn(*this, picture, heading);
}

void buildImageBank(ScreenServices& services, GameState& state, ImageBank& bank) {
  for (const BuildStep& step : kBuildSteps) {
    plotPicture(services, step);
    const int right = step.left + step.size - 1;
    const int bottom = step.top + step.size - 1;
    bank.image(step.picture, step.direction) = services.capture(step.left, step.top, right, bottom);
    // Each heading stays on the screen for one frame before the next is plotted over it.
    if (step.picture == BankImage::kCar) frameWait(services, state);
  }
}

}  // namespace lapo
