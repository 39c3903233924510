// A ghost: the keys of a player's best race on a timed course, one byte for each race poll, kept
// so that the race can be driven again exactly beside a later one.
//
// The file, all numbers little-endian:
//   0   8 bytes  "LAPOGHST"
//   8   1        format 1
//   9   1        the player slot, 1-9
//   10  1        the course, 1-3
//   11  1        0
//   12  4        the race total in ticks (`lapSumTicks` at the fourth crossing), an IEEE single
//   16  4        N, the number of race polls, 1 to kMaxGhostPolls
//   20  N        one byte a poll: 0 for no key, '1' '3' 's' 'd' 'f' 'g' for those keys, '.' for
//                any other key (which the race ignores)
//   20+N 4       FNV-1a (32 bits) of every byte before it
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lapo {

// Far beyond any three laps, however slow: a race of more polls keeps no ghost.
inline constexpr std::size_t kMaxGhostPolls = std::size_t{1} << 20;
inline constexpr char kNoKeyPoll = '\0';
inline constexpr char kIdleKeyPoll = '.';

struct GhostRecord {
  int slot = 0;
  int course = 0;
  float totalTicks = 0;
  std::string polls;  // one byte a race poll, as in the file
  bool operator==(const GhostRecord&) const = default;
};

// The byte that stands for the key of one race poll ("" for none).
char ghostPollByte(std::string_view key);
// The key a poll byte feeds back into the race.
std::string ghostPollKey(char poll);

std::string encodeGhost(const GhostRecord& ghost);
// The ghost in `bytes`, or nothing with `why` saying in a few words what is wrong.
std::optional<GhostRecord> decodeGhost(std::string_view bytes, std::string& why);

}  // namespace lapo
