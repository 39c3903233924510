// The ghosts beside the races: the driver's best race on each timed course is kept as a ghost,
// and with --ghost, at the start of a race the driver's ghost is driven through its hidden race
// and from then on drawn over the picture where its car stood at the live race clock. It shows
// in dumps as the member "ghost".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/game.h"
#include "images/image_bank.h"
#include "machine/compose.h"
#include "race/ghost_race.h"
#include "roster/ghost_store.h"

namespace lapo {

// `{"x":..,"y":..,"heading":..}` for a ghost's place, `null` for none.
std::string ghostPlaceJson(const std::optional<GhostStep>& step);

// The player's car where the plane holds it whole, in front of the ghost and the rivals: in a
// race, except while a step has taken it away and not yet drawn it again (a picture shown only
// with --flicker), when nothing stands in front.
ImageInFront playerCarInFront(const Game& game, const ImageBank& images);

class GhostShow : public GameWatch {
 public:
  // `raced`: the ghost is raced beside and shown (--ghost); best races are kept either way.
  GhostShow(GhostStore& store, const ImageBank& images, bool raced)
      : store_(store), images_(images), raced_(raced) {}

  // The race has started: find the driver's ghost on this course and drive its hidden race.
  void raceStarted(const Game& game) override;
  void racePolled(const std::string& key) override;
  void bestRaceKept(const Game& game) override;
  void slotRegistered(int slot) override;

  // Where the ghost stands now; nothing when none is shown (no race, no usable ghost).
  std::optional<GhostStep> shown(const Game& game) const;
  // The ghost's car, see-through, over a composed picture of 640 x 400, behind `inFront`; gives
  // the rows it drew on.
  ComposedRows drawOver(const Game& game, std::span<std::uint32_t> picture,
                        const ImageInFront& inFront = {}) const;
  // `"ghost":{"x":..,"y":..,"heading":..}` or `"ghost":null`.
  std::string dumpMember(const Game& game) const;

 private:
  GhostStore& store_;
  const ImageBank& images_;
  bool raced_;
  // The race's polls so far, one byte each (roster/ghost_file.h).
  std::string racePolls_;
  std::optional<GhostTrack> track_;
};

}  // namespace lapo
