// The file of ghosts that the send measurement posts, each once: a header line and records of one
// size, so that each of wrk's threads can start at its own share of them.
//
//   0    64 bytes  "LAPOSENDS record=R count=C", blanks to byte 62, a newline
//   64   C records of R bytes: 8 decimal digits of the ghost file's length L, its L bytes, zeros
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lapo {

inline constexpr std::size_t kSendsHeaderBytes = 64;
inline constexpr std::size_t kSendsLengthDigits = 8;

// Writes `ghosts` to `path`; throws std::runtime_error when it cannot.
void writeSendsFile(const std::filesystem::path& path, const std::vector<std::string>& ghosts);

}  // namespace lapo
