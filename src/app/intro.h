// The intro: the top wall row, the car turning and sliding across the upper field.
#pragma once

#include "game/game.h"

namespace lapo {

void playIntro(Game& game);

}  // namespace lapo
