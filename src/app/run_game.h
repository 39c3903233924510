// Running the game on a host, and how the run ended: the one place that turns the ways out of
// the game (quit, a quit request, an exhausted script, a fatal error) into an exit status.
#pragma once

#include <filesystem>
#include <functional>

#include "machine/host.h"

namespace lapo {

struct Game;

struct RunResult {
  int status = 0;
  bool inputEnded = false;  // the host had no more input (a script ran out)
};

// Plays the game on `host`, its records in `recordsPath`, until it ends.
// `onEnd` (may be empty) is called with the machine as the game left it, before the host's
// last frame: the headless runner writes its `end` dump there. `setUp` (may be empty) sees the
// game before it starts: tests put their failing system calls under its records file there.
RunResult runGame(Host& host, const std::function<void(const Machine&)>& onEnd = {},
                  const std::function<void(Game&)>& setUp = {},
                  const std::filesystem::path& recordsPath = "lapo.dat");

}  // namespace lapo
