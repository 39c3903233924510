// Absolute-deadline pacing of modelled time against the steady clock.
#include "hosts/pacer.h"

#include <thread>

namespace lapo {

namespace {
constexpr auto kLongestLag = std::chrono::milliseconds(250);
}  // namespace

std::optional<Pacer::Clock::time_point> Pacer::deadline(Clock::time_point now,
                                                        std::int64_t modelNanos) {
  if (started_) {
    const auto due = realStart_ + std::chrono::nanoseconds(modelNanos - modelStart_);
    if (now - due <= kLongestLag) return due;
  }
  started_ = true;
  realStart_ = now;
  modelStart_ = modelNanos;
  return std::nullopt;
}

void keepPace(Pacer& pacer, std::int64_t modelNanos) {
  if (const auto due = pacer.deadline(Pacer::Clock::now(), modelNanos)) {
    std::this_thread::sleep_until(*due);
  }
}

}  // namespace lapo
