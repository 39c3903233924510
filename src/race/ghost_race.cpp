// The hidden race of a ghost: a game of its own on a null host that types the ghost's keys.
#include "race/ghost_race.h"

#include <algorithm>

#include "machine/host.h"
#include "race/race_loop.h"
#include "race/race_rules.h"

namespace lapo {

namespace {

// Types the ghost's keys, one a poll, and nothing else; nobody watches the hidden screen.
class GhostKeys : public Host {
 public:
  explicit GhostKeys(const std::string& polls) : polls_(polls) {}
  void displayFrame(const Machine& /*machine*/) override {}
  void beep() override {}
  std::optional<std::string> nextKey(InputMode /*mode*/, const Machine& /*machine*/) override {
    if (next_ >= polls_.size()) return std::nullopt;
    return ghostPollKey(polls_[next_++]);
  }
  std::size_t used() const { return next_; }

 private:
  const std::string& polls_;
  std::size_t next_ = 0;
};

GhostStep stepOf(const GameState& s, float clockTicks) {
  return {clockTicks, static_cast<int>(s.carX), static_cast<int>(s.carY),
          static_cast<int>(s.Direction), static_cast<int>(s.lineCrossings)};
}

// The clock right after the frame's step: a frame that goes on has had its wait since.
float stepClock(const GameState& s, bool ended) {
  return ended ? s.clockTicks : s.clockTicks - s.gearCost;
}

// The lap the count last timed; the crossing that starts lap 1 times none.
void noteLap(const GameState& s, LapTicks& laps) {
  const int lap = static_cast<int>(s.lineCrossings - kFirstTimedCrossing);
  if (lap >= 0 && lap < static_cast<int>(laps.size()))
    laps[static_cast<std::size_t>(lap)] = s.lapTicks;
}

}  // namespace

std::optional<GhostTrack> runGhostRace(const GraphicsPlane& startPlane, const GameState& start,
                                       const ImageBank& images, const GhostRecord& ghost,
                                       std::string& why, LapTicks* laps) {
  GhostKeys keys(ghost.polls);
  ScreenServices services(keys);
  services.machine().plane = startPlane;
  Game race(services);
  race.state = start;
  race.current = Screen::kRace;
  GhostTrack track;
  track.reserve(ghost.polls.size() + 1);
  track.push_back(stepOf(race.state, race.state.clockTicks));
  std::optional<Outcome> outcome;
  LapTicks driven{};
  while (!outcome && keys.used() < ghost.polls.size()) {
    outcome = raceFrame(race, images);
    track.push_back(stepOf(race.state, stepClock(race.state, outcome.has_value())));
    noteLap(race.state, driven);
  }
  if (outcome != Outcome::kFinished || !raceDrivenToTheEnd(race.state)) {
    why = "its keys do not end at a final crossing";
  } else if (keys.used() != ghost.polls.size()) {
    why = "its race ends before its last key";
  } else if (race.state.lapSumTicks != ghost.totalTicks) {
    why = "its keys give another total than it claims";
  } else if (ghost.format != kFirstGhostFormat && driven != ghost.lapTicks) {
    why = "its keys give other laps than it claims";
  } else {
    if (laps != nullptr) *laps = driven;
    return track;
  }
  return std::nullopt;
}

const GhostStep& ghostStepAt(const GhostTrack& track, float clockTicks) {
  const auto after =
      std::upper_bound(track.begin() + 1, track.end(), clockTicks,
                       [](float clock, const GhostStep& step) { return clock < step.clockTicks; });
  return *(after - 1);
}

}  // namespace lapo
