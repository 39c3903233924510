// Running the game on a host, and how the run ended: the one place that turns the ways out of
// the game (quit, a quit request, an exhausted script, a fatal error) into an exit status.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/rival_note.h"
#include "machine/host.h"
#include "roster/records_file.h"

namespace lapo {

struct Game;

struct RunResult {
  int status = 0;
  bool inputEnded = false;  // the host had no more input (a script ran out)
};

// What a run adds to the game; none of it changes how the game plays.
struct RunSettings {
  bool ghost = false;                                   // --ghost: show the driver's best race
  std::filesystem::path recordsPath{kRecordsFileName};  // --records-dir: where they live
  std::vector<std::filesystem::path> rivals = {};       // --rival FILE...: ghosts raced beside
  // Told of a rival refused, or of another course; on stderr when none.
  RivalNotes rivalNotes = {};
  // A fault met before the game could start (the records folder cannot be made): told and
  // held on the screen as the game's own fatal errors are, and the run ends with it.
  std::string startFault = {};
  // Shown the game before it starts, to look on (a clip films while the race's screens show).
  std::function<void(const Game&)> seeGame = {};
  // A race with no ghost of its driver yet is told (once); the page, which races the ghost
  // always, says nothing of it.
  bool tellNoGhostYet = true;
};

// Plays the game on `host`, its records in `settings.recordsPath`, until it ends.
// `onEnd` (may be empty) is called with the machine as the game left it, before the host's
// last frame: the headless runner writes its `end` dump there. Best races are kept as ghosts in
// "lapo.ghosts" beside it whatever the settings. `setUp` (may be empty) sees the records file
// before the game starts: the page and the tests put their own system calls under it there.
RunResult runGame(Host& host, const std::function<void(const Machine&)>& onEnd = {},
                  const std::function<void(RecordsFile&)>& setUp = {},
                  const RunSettings& settings = {});

}  // namespace lapo
