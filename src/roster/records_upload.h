// A lapo.dat that comes from elsewhere (the page's upload), read as the game reads the records
// file: whether it is records at all, and if so the players it holds.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "roster/records_file.h"

namespace lapo {

struct UploadedPlayer {
  int slot = 0;      // 1-9
  std::string name;  // UTF-8, the zeros of the 20 bytes as spaces, trailing spaces cut
  std::array<double, kTimedCourses> bestTimes{};
};

struct UploadedRecords {
  std::string whyNot;  // empty when the bytes are records, else why they are not, in words
  std::vector<UploadedPlayer> players;  // the slots that hold a name or a time
};

// Records are whole 128-byte records, one to nine of them, each time 0 (never written), 1000
// (unbeaten) or a race total as the game keeps it (single precision, at least 0.01).
UploadedRecords readUploadedRecords(std::span<const std::uint8_t> bytes);

}  // namespace lapo
