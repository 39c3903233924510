// The spine of the game: the start-up, the order of the screens, restart and quit.
#pragma once

#include "game/game.h"
#include "images/image_bank.h"
#include "roster/records_file.h"

namespace lapo {

// Runs the start-up and then the screens, restarting from the top after every race. Never
// returns: the program ends through quitGame (ProgramExit) or a quit request.
[[noreturn]] void startGame(Game& game, ImageBank& images, RecordsFile& records);

// The game's start: the screen cleared, the state reset, the palette, the frame, the image bank
// and the intro.
void startUp(Game& game, ImageBank& images);

// The screen that follows `from` when it ends with `outcome`.
Screen nextScreen(Screen from, Outcome outcome);

// Clears text and graphics and ends the program with exit status 0.
[[noreturn]] void quitGame(Game& game, RecordsFile& records);

}  // namespace lapo
