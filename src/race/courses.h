// The four courses, drawn from placements of the wall block and the obstacles.
#pragma once

#include "game/game.h"
#include "images/image_bank.h"

namespace lapo {

void drawCourse(Game& game, const ImageBank& images, int courseNo);

}  // namespace lapo
