// Ctrl+C, SIGTERM and SIGHUP (the terminal closed) as a quit request: the signal only sets a
// flag, and a host that sees it at its next frame or key ends the game in the game's own time.
#pragma once

namespace lapo {

void installQuitSignals();
bool quitSignalled();

}  // namespace lapo
