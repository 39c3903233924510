// What the fuzz targets that go past a ghost's check sum share: the FNV-1a sum written after any
// bytes, links made of any packed bytes, and a ghost checked as `lapo --check-ghost` and the page
// check it, on the start gate of its course, with what must hold of every answer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ghost_check.h"
#include "roster/ghost_file.h"
#include "roster/ghost_link.h"

namespace lapo {

// A race of more polls is read but not driven: one input must not take seconds.
inline constexpr std::size_t kMostCheckedPolls = 20000;

[[noreturn]] inline void fuzzFault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// The four bytes a ghost file ends with: FNV-1a (32 bits) of every byte before, little-endian.
inline std::string checkSumOf(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : bytes) {
    hash ^= static_cast<std::uint8_t>(byte);
    hash *= 16777619u;
  }
  std::string word;
  for (int shift = 0; shift < 32; shift += 8) word += static_cast<char>((hash >> shift) & 0xFFu);
  return word;
}

inline std::string withCheckSum(std::string_view bytes) {
  return std::string(bytes) + checkSumOf(bytes);
}

// A link's fragment of `packed` as it stands, zero runs and all: base64url, no padding.
inline std::string linkOfPacked(std::string_view packed) {
  return std::string(kGhostLinkMark) + base64url(packed);
}

// The check sum as a link packs it: each zero byte a run of one.
inline std::string packedSum(std::string_view sum) {
  std::string packed;
  for (const char byte : sum) {
    packed += byte;
    if (byte == '\0') packed += '\x01';
  }
  return packed;
}

// Checks `bytes`, whose sum is right, as the game checks a ghost file, and what every answer
// must be: a ghost taken writes back to its bytes and is driven from its start gate; a check is
// refused with a reason or passes with none; a ghost that passes drove one step a poll, the laps
// it claims and the laps its keys drive alone; every line a player reads of it is written.
inline void checkAsTheGameDoes(const std::string& bytes) {
  std::string why;
  const std::optional<GhostRecord> ghost = decodeGhost(bytes, why);
  if (!ghost) {
    if (why.empty()) fuzzFault("a file refused without a reason");
    if (why.find("check sum") != std::string::npos) fuzzFault("a right check sum was refused");
    return;
  }
  if (encodeGhost(*ghost) != bytes) fuzzFault("a ghost does not write back as it was read");
  if (ghost->polls.size() > kMostCheckedPolls) return;
  const GhostCheck check = checkGhostBytes(bytes);
  // By their bytes: a ghost may claim laps that are no number, and such a lap equals nothing.
  if (!check.ghost || encodeGhost(*check.ghost) != bytes) fuzzFault("the check read another ghost");
  if (check.checked != check.why.empty())
    fuzzFault("a check with no reason, or a reason and checked");
  if (check.checked) {
    if (check.track.size() != ghost->polls.size() + 1)
      fuzzFault("a checked ghost is not one step a poll");
    if (ghost->format == kGhostFormat && check.laps != ghost->lapTicks) {
      fuzzFault("a checked ghost drove other laps than it claims");
    }
    if (drivenLaps(*ghost) != check.laps) fuzzFault("the keys alone drive other laps");
  }
  if (checkLine("fuzz.ghost", check).empty() || rivalLine(check).empty() ||
      checkJson("fuzz.ghost", check).empty()) {
    fuzzFault("a line of the check is empty");
  }
}

}  // namespace lapo
