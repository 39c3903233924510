// How often one address may send: a bucket of sends for each address that fills again at a
// steady pace, so a player sending a few races is never stopped and a flood is.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lapo {

class SendLimit {
 public:
  using Clock = std::chrono::steady_clock;

  // `perMinute` sends a minute after a burst of `burst`; 0 a minute lets every send through.
  SendLimit(int perMinute, int burst);

  // Takes one send of `address` at `now`; false when its bucket is empty.
  bool take(const std::string& address, Clock::time_point now);

 private:
  struct Bucket {
    double sends = 0;
    Clock::time_point filled;
  };
  void forgetFullBuckets(Clock::time_point now);

  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_{};
};

}  // namespace lapo
