// The CP932 tables generated from iconv when the program is built.
#pragma once

#include <cstdint>
#include <span>

namespace lapo {

struct Cp932Pair {
  std::uint16_t from;
  std::uint16_t to;
};

// Each code (a single byte 0x00-0xFF, or lead << 8 | trail) to its Unicode character, sorted by
// code.
extern const std::span<const Cp932Pair> kCp932Decoding;
struct Cp932Run {
  std::uint32_t first;
  std::uint32_t last;
};

// Each Unicode character that has a code to that code, sorted by character. Some characters
// have two codes (the NEC and IBM rows); this holds the one iconv writes.
extern const std::span<const Cp932Pair> kCp932Encoding;
// Runs of characters that encode to nothing at all (the tag characters): taken in and dropped.
extern const std::span<const Cp932Run> kCp932Silent;

}  // namespace lapo
