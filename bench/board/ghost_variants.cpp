// The variants of a golden race, numbered: first every single press, then every pair, then every
// three, each set found from its number by the combinatorial number system.
#include "ghost_variants.h"

#include <array>
#include <stdexcept>

namespace lapo {

namespace {

constexpr int kMostPresses = 3;

// n choose k, for k up to three (n up to a ghost's polls: far from overflowing).
std::uint64_t choose(std::uint64_t n, int k) {
  if (n < static_cast<std::uint64_t>(k)) return 0;
  if (k == 1) return n;
  if (k == 2) return n * (n - 1) / 2;
  return n * (n - 1) * (n - 2) / 6;
}

bool isGear(char poll) {
  return poll == 's' || poll == 'd' || poll == 'f' || poll == 'g';
}

}  // namespace

GhostVariants::GhostVariants(std::string_view file) {
  std::string why;
  std::optional<GhostRecord> record = decodeGhost(file, why);
  if (!record) throw std::runtime_error("a golden ghost does not read: " + why);
  golden_ = std::move(*record);
  char gear = kNoKeyPoll;
  // The last poll stays as it is: it is the one that makes the fourth crossing.
  for (std::size_t at = 0; at + 1 < golden_.polls.size(); ++at) {
    const char poll = golden_.polls[at];
    if (isGear(poll)) gear = poll;
    if (poll == kNoKeyPoll && gear != kNoKeyPoll) idle_.push_back({at, gear});
  }
  if (idle_.empty()) throw std::runtime_error("a golden ghost has no idle poll after a gear key");
  for (int presses = 1; presses <= kMostPresses; ++presses) count_ += choose(idle_.size(), presses);
}

GhostRecord GhostVariants::variant(std::uint64_t index) const {
  if (index >= count_) throw std::out_of_range("no such variant of the golden race");
  int presses = 1;
  while (index >= choose(idle_.size(), presses)) index -= choose(idle_.size(), presses++);
  GhostRecord record = golden_;
  // The largest poll number `c` with C(c, k) <= index, for k = presses down to 1: each set of
  // `presses` distinct polls has exactly one number.
  std::uint64_t below = idle_.size();
  for (int k = presses; k >= 1; --k) {
    std::uint64_t low = static_cast<std::uint64_t>(k) - 1;
    std::uint64_t high = below - 1;
    while (low < high) {
      const std::uint64_t middle = (low + high + 1) / 2;
      if (choose(middle, k) <= index) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    index -= choose(low, k);
    const Press& press = idle_[static_cast<std::size_t>(low)];
    record.polls[press.at] = press.gear;
    below = low;
  }
  return record;
}

}  // namespace lapo
