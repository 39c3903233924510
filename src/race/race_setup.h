// The screens between player select and the race: course select and the drive services.
#pragma once

#include "game/game.h"
#include "images/image_bank.h"
#include "roster/records_file.h"

namespace lapo {

Outcome chooseCourse(Game& game, RecordsFile& records);
Outcome showDriveScreen(Game& game, const ImageBank& images);
void drawStartGate(Game& game);

}  // namespace lapo
