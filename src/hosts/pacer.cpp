// Absolute-deadline pacing of modelled time against the steady clock.
#include "hosts/pacer.h"

#include <thread>

namespace lapo {

namespace {
constexpr auto kLongestLag = std::chrono::milliseconds(250);
}  // namespace

void Pacer::keepPace(std::int64_t modelNanos) {
  const auto now = Clock::now();
  if (!started_) {
    started_ = true;
    realStart_ = now;
    modelStart_ = modelNanos;
    return;
  }
  const auto deadline = realStart_ + std::chrono::nanoseconds(modelNanos - modelStart_);
  if (now - deadline > kLongestLag) {
    realStart_ = now;
    modelStart_ = modelNanos;
    return;
  }
  std::this_thread::sleep_until(deadline);
}

}  // namespace lapo
