// The rivals beside the race (--rival FILE, up to three): ghosts from anyone, checked when the
// game starts, each raced on its own course only, and drawn over the picture in a see-through
// tint of its own with its driver's name small beside it. They show in dumps as "rivals".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/rival_note.h"
#include "game/game.h"
#include "machine/compose.h"
#include "race/ghost_race.h"
#include "roster/ghost_file.h"

namespace lapo {

// A rival as it is drawn: its car's picture where the car stands, its name and its tint.
struct RivalMark {
  const Image* car = nullptr;
  int x = 0;
  int y = 0;
  std::string_view name;  // Shift-JIS
  std::uint32_t tint = 0;
};

// The rivals over a composed picture of 640 x 400, behind `inFront`: first every name, small
// beside its car (right of it, or left of it where the right would cross the frame of the
// course's field), then every car in its tint, so that a name is never drawn over a car. Gives
// the rows drawn on.
ComposedRows drawRivalMarks(Picture out, const std::vector<RivalMark>& marks,
                            const Palette& palette, const ImageInFront& inFront = {});

class RivalShow {
 public:
  // Reads and checks each file; one that is refused is noted and raced nowhere, keeping its
  // place in the order given.
  RivalShow(const std::vector<std::filesystem::path>& files, RivalNotes notes);

  // The race has started: every rival of this course races; each of another course sits this
  // race out, noted at the first race of a run on that course.
  void raceStarted(const Game& game);
  // Where each rival stands now, in the order given; nothing for one not racing.
  std::vector<std::optional<GhostStep>> shown(const Game& game) const;
  // The rivals' cars and names over a composed picture of 640 x 400, behind `inFront`; the rows
  // drawn on.
  ComposedRows drawOver(const Game& game, std::span<std::uint32_t> picture,
                        const ImageInFront& inFront = {}) const;
  // `"rivals":[{"x":..,"y":..,"heading":..} or null, ...]`.
  std::string dumpMember(const Game& game) const;

 private:
  struct Rival {
    std::string file;                  // as the messages name it
    std::optional<GhostRecord> ghost;  // nothing when it was refused
    GhostTrack track;
    std::string name;  // Shift-JIS, as drawn
    bool racing = false;
    std::set<int> toldOffCourses;  // the courses it was told it does not race on
  };

  void note(const RivalNote& note) const noexcept;

  std::vector<Rival> rivals_;
  RivalNotes notes_;
};

}  // namespace lapo
