// A record of the records file as the tests write and expect it, built byte by byte apart from
// the game's own code: 20 name bytes (spaces after a short name), the three best times as
// little-endian doubles, zeros to 128 bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace lapo::testing {

inline constexpr double kFreshTime = 1000.0;  // each time of a newly registered player

inline std::string recordBytes(std::string_view name, double t1, double t2, double t3) {
  std::string bytes(name.substr(0, 20));
  bytes.resize(20, ' ');
  for (const double time : {t1, t2, t3}) {
    const auto bits = std::bit_cast<std::uint64_t>(time);
    for (int b = 0; b < 8; ++b) bytes += static_cast<char>((bits >> (8 * b)) & 0xFFu);
  }
  bytes.resize(128, '\0');
  return bytes;
}

// The record of a player just registered as `name`.
inline std::string registeredRecordBytes(std::string_view name) {
  return recordBytes(name, kFreshTime, kFreshTime, kFreshTime);
}

}  // namespace lapo::testing
