// A watch on a test's game that notes what it is told: the race starts, the race's polls as
// the ghost's bytes, the best races kept and the slots registered anew.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "roster/ghost_file.h"

namespace lapo::testing {

class NotingWatch : public GameWatch {
 public:
  void raceStarted(const Game& game) override {
    ++raceStarts;
    polls.clear();
    if (onRaceStart) onRaceStart(game);
  }
  void racePolled(const std::string& key) override { polls += ghostPollByte(key); }
  void bestRaceKept(const Game& game) override {
    bestRaces.push_back(static_cast<int>(game.state.courseNo));
  }
  void slotRegistered(int slot) override { registeredSlots.push_back(slot); }

  std::function<void(const Game&)> onRaceStart;
  int raceStarts = 0;
  std::string polls;                 // one byte a poll since the race started
  std::vector<int> bestRaces;        // the course of each best race kept
  std::vector<int> registeredSlots;  // in the order they were registered
};

}  // namespace lapo::testing
