// Keeps modelled time in step with real time for the hosts that run at the old machine's speed:
// works out the absolute deadline to sleep until, so nothing spins and nothing drifts. It only
// calculates; each host sleeps its own way (the window on the system, the page in the browser).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace lapo {

class Pacer {
 public:
  using Clock = std::chrono::steady_clock;

  // When real time will have caught up with `modelNanos` of modelled time, or nothing when
  // pacing starts again from `now`: the first time, after restart(), and after a long stall
  // (the game waiting on a typed line, a debugger) instead of racing to catch up.
  std::optional<Clock::time_point> deadline(Clock::time_point now, std::int64_t modelNanos);
  void restart() { started_ = false; }

 private:
  bool started_ = false;
  Clock::time_point realStart_;
  std::int64_t modelStart_ = 0;
};

// Sleeps the calling thread until the pacer's deadline, for the hosts that may block.
void keepPace(Pacer& pacer, std::int64_t modelNanos);

}  // namespace lapo
