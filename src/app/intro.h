// The intro: the top wall row, the car turning and sliding across the upper field.
#pragma once

#include "game/game.h"
#include "images/image_bank.h"

namespace lapo {

void playIntro(Game& game, const ImageBank& images);

}  // namespace lapo
