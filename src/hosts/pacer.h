// Keeps modelled time in step with real time for the hosts that run at the old machine's speed:
// sleeps until an absolute deadline, so nothing spins and nothing drifts.
#pragma once

#include <chrono>
#include <cstdint>

namespace lapo {

class Pacer {
 public:
  // Sleeps until real time has caught up with `modelNanos` of modelled time. After a long
  // stall (the game waiting on a typed line, a debugger) the pacer starts again from now
  // instead of racing to catch up.
  void keepPace(std::int64_t modelNanos);
  void restart() { started_ = false; }

 private:
  using Clock = std::chrono::steady_clock;
  bool started_ = false;
  Clock::time_point realStart_;
  std::int64_t modelStart_ = 0;
};

}  // namespace lapo
