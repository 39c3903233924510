// The buckets of the addresses that sent lately; a full one is forgotten, so the table stays as
// small as the number of addresses sending within a minute or so.
#include "board/send_limit.h"

#include <algorithm>

namespace lapo {

namespace {

constexpr auto kSweepEvery = std::chrono::seconds(60);

}  // namespace

SendLimit::SendLimit(int perMinute, int burst)
    : perSecond_(perMinute / 60.0), burst_(std::max(1, burst)) {}

bool SendLimit::take(const std::string& address, Clock::time_point now) {
  if (perSecond_ <= 0) return true;
  const std::lock_guard<std::mutex> lock(mutex_);
  if (now - lastSweep_ > kSweepEvery) forgetFullBuckets(now);
  auto [at, made] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = at->second;
  if (!made) {
    const double seconds = std::chrono::duration<double>(now - bucket.filled).count();
    bucket.sends = std::min(burst_, bucket.sends + seconds * perSecond_);
    bucket.filled = now;
  }
  if (bucket.sends < 1) return false;
  bucket.sends -= 1;
  return true;
}

void SendLimit::forgetFullBuckets(Clock::time_point now) {
  lastSweep_ = now;
  std::erase_if(buckets_, [&](const auto& entry) {
    const double seconds = std::chrono::duration<double>(now - entry.second.filled).count();
    return entry.second.sends + seconds * perSecond_ >= burst_;
  });
}

}  // namespace lapo
