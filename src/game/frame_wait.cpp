// The frame wait.
#include "game/frame_wait.h"

#include <cstdint>

namespace lapo {

void frameWait(ScreenServices& services, GameState& state) {
  services.busyWait(static_cast<std::int64_t>(state.frameDelay));
  state.clockTicks += state.gearCost;
}

}  // namespace lapo
