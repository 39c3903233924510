// The shared busy wait that paces the image build, the intro and every race frame.
#pragma once

#include "game/game.h"

namespace lapo {

// `frameDelay` empty iterations, then the clock moves on by `gearCost` ticks.
void frameWait(ScreenServices& services, GameState& state);
inline void frameWait(Game& game) {
  frameWait(game.services, game.state);
}

}  // namespace lapo
