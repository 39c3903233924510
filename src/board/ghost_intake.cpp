// A sent ghost: read, driven from its start gate, sorted into the tables it may stand in.
#include "board/ghost_intake.h"

#include "app/ghost_check.h"
#include "board/full_laps.h"
#include "board/ghost_pack.h"
#include "board/player_key.h"

namespace lapo {

std::string raceHashOf(int course, std::string_view polls) {
  std::string race = "course " + std::to_string(course) + "\n";
  race.reserve(race.size() + polls.size());
  for (const char poll : polls) race += poll == kIdleKeyPoll ? kNoKeyPoll : poll;
  return sha256Hex(race);
}

Intake takeGhost(std::string_view file) {
  Intake intake;
  GhostCheck check = checkGhostBytes(file);
  if (!check.checked) {
    intake.why = check.why;
    return intake;
  }
  const GhostRecord& ghost = *check.ghost;
  if (ghost.format != kGhostFormat) {
    intake.why = "a ghost of the first format names no driver: send one this game kept since";
    return intake;
  }
  NewGhost kept;
  kept.course = ghost.course;
  kept.fullLaps = drivesFullLaps(ghost.course, check.track);
  kept.totalTicks = ghost.totalTicks;
  kept.lapTicks = check.laps;
  kept.name = ghostDriver(ghost);
  kept.nameBytes = ghost.name;
  kept.version = ghost.version;
  kept.raceHash = raceHashOf(ghost.course, ghost.polls);
  kept.ghost = packGhost(file);
  intake.ghost = std::move(kept);
  intake.track = std::move(check.track);
  return intake;
}

}  // namespace lapo
