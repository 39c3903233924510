// A ghost: the keys of a player's best race on a timed course, one byte for each race poll, kept
// so that the race can be driven again exactly beside a later one, and shared with other players.
//
// The file, all numbers little-endian. Format 2, written by this game:
//   0   8 bytes  "LAPOGHST"
//   8   1        format 2
//   9   1        the player slot, 1-9
//   10  1        the course, 1-3
//   11  1        0
//   12  4        the race total in ticks (`lapSumTicks` at the fourth crossing), an IEEE single
//   16  4        N, the number of race polls, 1 to kMaxGhostPolls
//   20  20       the driver's name: the 20 name bytes of the records file, as they stand
//   40  12       the ticks of laps 1, 2 and 3, three IEEE singles
//   52  1        V, the length of the game's version that drove it, 0 to kMaxGhostVersion
//   53  V        that version, printable ASCII ("0.1.0")
//   53+V N       one byte a poll: 0 for no key, the key itself for a key that steers or shifts
//                the gear ('1' '3' 's' 'd' 'f' 'g' of the controls table), '.' for any other key
//                (which the race ignores)
//   .. 4         FNV-1a (32 bits) of every byte before it
// Format 1 is the same without bytes 20 to 52+V: the polls follow the count at byte 20.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/timed_race.h"

namespace lapo {

// Far beyond any three laps, however slow: a race of more polls keeps no ghost.
inline constexpr std::size_t kMaxGhostPolls = std::size_t{1} << 20;
inline constexpr std::size_t kGhostNameLength = 20;
inline constexpr std::size_t kMaxGhostVersion = 32;
inline constexpr int kGhostFormat = 2;
inline constexpr int kFirstGhostFormat = 1;
// The largest ghost file: the second format's fields, the longest version, the most polls and
// the check sum.
inline constexpr std::size_t kMaxGhostFileBytes = 53 + kMaxGhostVersion + kMaxGhostPolls + 4;
inline constexpr char kNoKeyPoll = '\0';
inline constexpr char kIdleKeyPoll = '.';

struct GhostRecord {
  int slot = 0;
  int course = 0;
  float totalTicks = 0;
  std::string polls;  // one byte a race poll, as in the file
  // What format 2 adds; a format 1 file leaves them empty and zero.
  std::string name;           // the records file's 20 name bytes, Shift-JIS
  LapTicks lapTicks{};        // the three laps the file claims
  std::string version;        // the game's version that drove it
  int format = kGhostFormat;  // the format read, and the one written back
  bool operator==(const GhostRecord&) const = default;
};

// The byte that stands for the key of one race poll ("" for none).
char ghostPollByte(std::string_view key);
// The key a poll byte feeds back into the race.
std::string ghostPollKey(char poll);

// The bytes of `ghost` in its format; a name shorter than 20 bytes is filled with spaces, a
// longer one cut, as the records file keeps names.
std::string encodeGhost(const GhostRecord& ghost);
// The ghost in `bytes` (format 1 or 2), or nothing with `why` saying in a few words what is
// wrong.
std::optional<GhostRecord> decodeGhost(std::string_view bytes, std::string& why);

// The version of this game, as it writes it into the ghosts it keeps.
std::string_view gameVersion();

}  // namespace lapo
