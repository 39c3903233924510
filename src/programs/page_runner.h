// Running the game on its web page, with the records kept in the browser's store.
#pragma once

namespace lapo {

// Plays the game on the page until it ends, then lets the page say so; the exit status as for
// the window.
int runPage();

}  // namespace lapo
