// The intro: the top wall row appears, the car turns from facing up to facing right, slides
// across the upper field, pauses and comes back to its start, where the race begins.
#include "app/intro.h"

#include <cstdint>

#include "game/frame_wait.h"

namespace lapo {

namespace {

constexpr int kWallFirstX = kBlockSpot.x + kWallStep;  // the corner block is the build's
constexpr int kCarStartX = kStartSpot.x;
constexpr int kCarStartY = kStartSpot.y;
constexpr int kSlideLastX = 550;

constexpr int kFacingRight = 3;
constexpr int kBuildsLastHeading = 8;
constexpr int kTurnHeadings[] = {1, 2};  // shown and taken away again before facing right

constexpr std::int64_t kPauseIterations = 15000;  // thirty start-up frame waits, no clock step

void drawTopWall(Game& game, const ImageBank& images) {
  for (int x = kWallFirstX; x <= kWallLastX; x += kWallStep) {
    game.services.drawImage(x, kBlockSpot.y, images.image(BankImage::kBlock));
  }
}

void drawCarAtStart(Game& game, const ImageBank& images, int direction) {
  game.services.drawImage(kCarStartX, kCarStartY, images.car(direction));
}

void turnToFaceRight(Game& game, const ImageBank& images) {
  for (const int direction : kTurnHeadings) {
    drawCarAtStart(game, images, direction);
    frameWait(game);
    drawCarAtStart(game, images, direction);
  }
  drawCarAtStart(game, images, kFacingRight);
  frameWait(game);
}

// The fill wipes the car one pixel behind and everything under it; there is no wait, the
// drawing itself sets the pace.
void slideRight(Game& game, const ImageBank& images) {
  const int bottom = kCarStartY + kCarSize - 1;
  for (int x = kCarStartX; x <= kSlideLastX; ++x) {
    game.services.beginMove();
    game.services.filledBox(x - 1, kCarStartY, x + kCarSize, bottom, 0);
    game.services.drawImage(x, kCarStartY, images.car(kFacingRight));
    game.services.endMove();
  }
}

}  // namespace

void playIntro(Game& game, const ImageBank& images) {
  drawTopWall(game, images);
  drawCarAtStart(game, images, kBuildsLastHeading);  // removes the last car of the image build
  turnToFaceRight(game, images);
  slideRight(game, images);
  game.services.busyWait(kPauseIterations);
  game.services.drawImage(kSlideLastX, kCarStartY, images.car(kFacingRight));
  drawCarAtStart(game, images, kFacingRight);
}

}  // namespace lapo
