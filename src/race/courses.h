// The four courses, drawn from placements of the wall block and the obstacles.
#pragma once

#include "game/game.h"

namespace lapo {

void drawCourse(Game& game, int courseNo);

}  // namespace lapo
