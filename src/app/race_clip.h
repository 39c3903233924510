// A race as a clip, or watched: a ghost's race played again on any host from its course's start
// gate (a clip films it, the window shows it at the game's pace), and the race of a script filmed
// from its start to the end of its results. Neither changes how the race plays.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/rival_note.h"
#include "app/run_game.h"
#include "headless/clip_host.h"
#include "headless/script.h"
#include "machine/host.h"
#include "roster/ghost_file.h"

namespace lapo {

// A clip that cannot be made: the ghost does not check, the script never races.
struct ClipRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ClipSettings {
  int fps = kDefaultClipRate;
  int scale = 1;
  bool flicker = false;  // the car half drawn, as the old machine showed it
};

// Plays `ghost`'s race on `host` from the start gate of its course (built out of sight), with
// `rivals` beside it as in a race; `afterRace` sees the machine as the race left it. The keys
// are the ghost's: a poll of `host` still comes first, and its "q" ends the race (a QuitRequest).
// The ghost must check (checkGhost).
void playGhostRace(Host& host, const GhostRecord& ghost,
                   const std::vector<std::filesystem::path>& rivals, const RivalNotes& notes,
                   const std::function<void(const Machine&)>& afterRace = {});

// The GIF of the race of the ghost in `file`, from its start to its last frame. Throws
// ClipRefused with the check's reason for a ghost that does not check.
std::string ghostClip(const std::filesystem::path& file,
                      const std::vector<std::filesystem::path>& rivals, const RivalNotes& notes,
                      const ClipSettings& settings);

// The GIF of the first race `script` plays (its dump items left out), from its start to the end
// of its results, the game run with `run` (records, ghost, rivals). Throws ClipRefused when the
// script never starts a race or the game fails before its race.
std::string scriptClip(Script script, RunSettings run, const ClipSettings& settings);

}  // namespace lapo
