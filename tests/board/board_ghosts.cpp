// The golden races' ghosts, and the files the tests make of them through the game's own reader
// and writer of ghost files.
#include "board/board_ghosts.h"

#include <stdexcept>

#include "roster/ghost_file.h"
#include "support/files.h"
#include "support/headless.h"

namespace lapo::testing {

namespace {

GhostRecord decoded(const std::string& ghost) {
  std::string why;
  std::optional<GhostRecord> record = decodeGhost(ghost, why);
  if (!record) throw std::runtime_error("a test ghost does not read: " + why);
  return *record;
}

std::string ghostOfGoldenRace(const std::string& script, const std::string& file) {
  ScratchDir dir;
  const HeadlessRun run = runHeadless(goldenScript(script), dir.path());
  if (run.status != 0) throw std::runtime_error("the golden race " + script + " failed");
  return readFile(dir.path() / "lapo.ghosts" / file);
}

}  // namespace

const GoldenGhosts& goldenGhosts() {
  static const GoldenGhosts ghosts{ghostOfGoldenRace("course1", "slot3-course1.ghost"),
                                   ghostOfGoldenRace("course2", "slot4-course2.ghost"),
                                   ghostOfGoldenRace("course3", "slot5-course3.ghost")};
  return ghosts;
}

std::string renamedGhost(const std::string& ghost, std::string_view name) {
  GhostRecord record = decoded(ghost);
  record.name = std::string(name);
  return encodeGhost(record);
}

std::string anotherRaceOf(const std::string& ghost, int n) {
  GhostRecord record = decoded(ghost);
  char gear = kNoKeyPoll;  // the gear key last pressed
  int idle = 0;
  for (std::size_t at = 0; at + 1 < record.polls.size(); ++at) {
    const char poll = record.polls[at];
    if (poll == 's' || poll == 'd' || poll == 'f' || poll == 'g') gear = poll;
    if (poll == kNoKeyPoll && gear != kNoKeyPoll && idle++ == n) {
      record.polls[at] = gear;
      return encodeGhost(record);
    }
  }
  throw std::runtime_error("a test ghost has too few idle polls for another race");
}

std::string fasterClaimOf(const std::string& ghost) {
  GhostRecord record = decoded(ghost);
  record.totalTicks -= 1;
  return encodeGhost(record);
}

}  // namespace lapo::testing
