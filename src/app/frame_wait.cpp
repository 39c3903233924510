// The frame wait.
#include "app/frame_wait.h"

#include <cstdint>

namespace lapo {

void frameWait(Game& game) {
  game.screen.busyWait(static_cast<std::int64_t>(game.state.frameDelay));
  game.state.clockTicks += game.state.gearCost;
}

}  // namespace lapo
