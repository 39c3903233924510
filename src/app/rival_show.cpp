// Racing and showing the rivals.
#include "app/rival_show.h"

#include <array>
#include <ostream>

#include "app/ghost_check.h"
#include "app/ghost_show.h"
#include "hosts/json.h"
#include "machine/compose.h"
#include "machine/overlay_marks.h"

namespace lapo {

namespace {

// One tint a rival, in the order given: red, sky blue, yellow.
constexpr std::array<std::uint32_t, 3> kRivalTints{0xFF4040u, 0x40C0FFu, 0xFFE040u};
// The name stands right of the car's 15 pixels, level with its middle.
constexpr int kNameGap = 17;
constexpr int kNameDrop = 4;

void tell(std::ostream& warnings, const std::string& line) {
  try {
    warnings << "lapo: " << line << '\n' << std::flush;
  } catch (...) {
    // Nowhere left to tell it; the race runs on.
  }
}

}  // namespace

RivalShow::RivalShow(const std::vector<std::string>& files, std::ostream& warnings)
    : warnings_(warnings) {
  for (const std::string& file : files) {
    GhostCheck check = checkGhostFile(file);
    Rival rival{file, std::nullopt, {}, {}, false, {}};
    if (check.checked) {
      rival.name = ghostDriverBytes(*check.ghost);
      rival.ghost = std::move(check.ghost);
      rival.track = std::move(check.track);
    } else {
      tell(warnings_, "the rival " + file + " is refused: " + check.why);
    }
    rivals_.push_back(std::move(rival));
  }
}

void RivalShow::raceStarted(const Game& game) {
  const int course = static_cast<int>(game.state.courseNo);
  for (Rival& rival : rivals_) {
    rival.racing = rival.ghost && rival.ghost->course == course;
    // Told once in a run for each course it cannot race on, not at every race.
    if (rival.ghost && !rival.racing && rival.toldOffCourses.insert(course).second) {
      tell(warnings_, "the rival " + rival.file + " drove course " +
                          std::to_string(rival.ghost->course) + ": it does not race on course " +
                          std::to_string(course));
    }
  }
}

std::vector<std::optional<GhostStep>> RivalShow::shown(const Game& game) const {
  std::vector<std::optional<GhostStep>> places;
  for (const Rival& rival : rivals_) {
    if (rival.racing && game.current == Screen::kRace) {
      places.emplace_back(ghostStepAt(rival.track, game.state.clockTicks));
    } else {
      places.emplace_back(std::nullopt);
    }
  }
  return places;
}

ComposedRows RivalShow::drawOver(const Game& game, std::span<std::uint32_t> picture,
                                 const ImageInFront& inFront) const {
  ComposedRows rows;
  if (picture.size() != static_cast<std::size_t>(kComposedPixels)) return rows;
  const std::span<std::uint32_t, kComposedPixels> out(picture.data(), kComposedPixels);
  const std::vector<std::optional<GhostStep>> places = shown(game);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::optional<GhostStep>& step = places[i];
    if (!step) continue;
    const std::uint32_t tint = kRivalTints[i % kRivalTints.size()];
    const Image& car = startGateOf(rivals_[i].ghost->course).images.car(step->heading);
    drawTintedOverlayImage(out, step->carX, step->carY, car, game.services.machine().palette, tint,
                           inFront);
    drawSmallOverlayText(out, step->carX + kNameGap, step->carY + kNameDrop, rivals_[i].name, tint,
                         inFront);
    rows |=
        pixelRows(step->carY, car.height()) | pixelRows(step->carY + kNameDrop, kSmallTextHeight);
  }
  return rows;
}

std::string RivalShow::dumpMember(const Game& game) const {
  std::string list;
  for (const std::optional<GhostStep>& step : shown(game)) {
    list += (list.empty() ? "" : ",") + ghostPlaceJson(step);
  }
  return jsonMember("rivals", "[" + list + "]");
}

}  // namespace lapo
