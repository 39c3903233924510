// The intro: the top wall row, the car turning and sliding across the upper field.
#pragma once

#include "app/game.h"

namespace lapo {

void playIntro(Game& game);

}  // namespace lapo
