// Showing the ghost.
#include "app/ghost_show.h"

#include "app/ghost_check.h"
#include "hosts/json.h"
#include "machine/compose.h"
#include "machine/utf8_path.h"
#include "roster/records_file.h"

namespace lapo {

void GhostShow::raceStarted(const Game& game) {
  racePolls_.clear();
  track_.reset();
  if (!raced_) return;
  const int course = static_cast<int>(game.state.courseNo);
  if (course < 1 || course > kTimedCourses) return;  // the practice course keeps no bests
  const int slot = static_cast<int>(game.state.playerSlot);
  const std::optional<GhostRecord> ghost = store_.load(slot, course);
  if (!ghost) return;
  std::string why;
  track_ = runGhostRace(game.services.machine().plane, game.state, images_, *ghost, why);
  if (!track_) {
    store_.warnOf(slot, course,
                  "the ghost " + utf8Text(store_.pathOf(slot, course)) + " is ignored: " + why);
  }
}

void GhostShow::racePolled(const std::string& key) {
  racePolls_ += ghostPollByte(key);
}

void GhostShow::bestRaceKept(const Game& game) {
  const GameState& s = game.state;
  GhostRecord ghost{static_cast<int>(s.playerSlot),
                    static_cast<int>(s.courseNo),
                    s.lapSumTicks,
                    racePolls_,
                    s.currentName,
                    {},
                    std::string(gameVersion())};
  // The laps it keeps are those its keys drive from the start gate, as every check drives them.
  ghost.lapTicks = drivenLaps(ghost);
  store_.keep(ghost);
}

void GhostShow::slotRegistered(int slot) {
  store_.forget(slot);
}

std::optional<GhostStep> GhostShow::shown(const Game& game) const {
  if (!track_ || game.current != Screen::kRace) return std::nullopt;
  return ghostStepAt(*track_, game.state.clockTicks);
}

ImageInFront playerCarInFront(const Game& game, const ImageBank& images) {
  if (game.current != Screen::kRace || game.services.machine().moveUnderway) return {};
  const GameState& s = game.state;
  return {&images.car(static_cast<int>(s.Direction)), static_cast<int>(s.carX),
          static_cast<int>(s.carY)};
}

ComposedRows GhostShow::drawOver(const Game& game, std::span<std::uint32_t> picture,
                                 const ImageInFront& inFront) const {
  const std::optional<GhostStep> step = shown(game);
  if (!step || picture.size() != static_cast<std::size_t>(kComposedPixels)) return {};
  const Image& car = images_.car(step->heading);
  drawOverlayImage(Picture(picture.data(), kComposedPixels), step->carX, step->carY, car,
                   game.services.machine().palette, inFront);
  return pixelRows(step->carY, car.height());
}

std::string ghostPlaceJson(const std::optional<GhostStep>& step) {
  if (!step) return "null";
  return "{" + jsonMember("x", std::to_string(step->carX)) + "," +
         jsonMember("y", std::to_string(step->carY)) + "," +
         jsonMember("heading", std::to_string(step->heading)) + "}";
}

std::string GhostShow::dumpMember(const Game& game) const {
  return jsonMember("ghost", ghostPlaceJson(shown(game)));
}

}  // namespace lapo
