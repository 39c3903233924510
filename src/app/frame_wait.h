// The shared busy wait that paces the image build, the intro and every race frame.
#pragma once

#include "app/game.h"

namespace lapo {

// `frameDelay` empty iterations, then the clock moves on by `gearCost` ticks.
void frameWait(Game& game);

}  // namespace lapo
