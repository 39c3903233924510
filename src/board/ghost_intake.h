// What the board makes of a ghost sent to it: driven again by the game's own check, and when it
// checks, everything the tables keep of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/board_store.h"
#include "race/ghost_race.h"

namespace lapo {

struct Intake {
  std::optional<NewGhost> ghost;  // what to keep (no player, no date yet), when it checks
  std::string why;                // why not, in the check's own words
  GhostTrack track;               // where its car drove, when it checks
};

Intake takeGhost(std::string_view file);

// The digest that tells one race from another: its course and its keys, whoever drove them and
// whatever the file says of them. A poll of a key the race ignores counts as no key.
std::string raceHashOf(int course, std::string_view polls);

}  // namespace lapo
