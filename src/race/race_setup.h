// The screens between player select and the race: course select and the drive services.
#pragma once

#include "game/game.h"

namespace lapo {

Outcome chooseCourse(Game& game);
Outcome showDriveScreen(Game& game);
void drawStartGate(Game& game);

}  // namespace lapo
