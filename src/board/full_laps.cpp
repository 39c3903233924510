// PLACEHOLDER until the checkpoints land.
#include "board/full_laps.h"

namespace lapo {

bool drivesFullLaps(int /*course*/, const GhostTrack& /*track*/) {
  return true;
}

}  // namespace lapo
