// The ghost beside the race (--ghost): at the start of a race on a timed course the driver's
// ghost is driven through its hidden race, and from then on it is drawn over the picture
// where its car stood at the live race clock. It shows in dumps as the member "ghost".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/game.h"
#include "race/ghost_race.h"
#include "roster/ghost_store.h"

namespace lapo {

class GhostShow {
 public:
  explicit GhostShow(GhostStore& store) : store_(store) {}

  // The race has started: find the driver's ghost on this course and drive its hidden race.
  void raceStarted(const Game& game);
  // Where the ghost stands now; nothing when none is shown (no race, no usable ghost).
  std::optional<GhostStep> shown(const Game& game) const;
  // The ghost's car, see-through, over a composed picture of 640 x 400.
  void drawOver(const Game& game, std::span<std::uint32_t> picture) const;
  // `"ghost":{"x":..,"y":..,"heading":..}` or `"ghost":null`.
  std::string dumpMember(const Game& game) const;

  // Sets the game up to show ghosts: its race start, its dumps and its picture.
  void attach(Game& game);

 private:
  GhostStore& store_;
  std::optional<GhostTrack> track_;
};

}  // namespace lapo
