// Writing and reading the bytes of a ghost, in both of its formats.
#include "roster/ghost_file.h"

#include <algorithm>
#include <cstring>

#include "game/controls.h"
#include "roster/records_file.h"

namespace lapo {

namespace {

// The float's bits as they are, both ways; the same on every C library.
float floatOfBits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint32_t bitsOfFloat(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

constexpr std::string_view kMagic = "LAPOGHST";
constexpr std::size_t kCountEnd = 20;  // the magic, format, slot, course, zero, total and count
constexpr std::size_t kSumLength = 4;
constexpr std::size_t kLapsLength = 12;

std::uint32_t fnv1a(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : bytes) {
    hash ^= static_cast<std::uint8_t>(byte);
    hash *= 16777619u;
  }
  return hash;
}

void putWord(std::string& out, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((word >> shift) & 0xFFu);
}

std::uint32_t wordAt(std::string_view bytes, std::size_t offset) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    word |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
  }
  return word;
}

// The keys a ghost keeps: every key the race reads but the quit's, which ends the race, so
// that no ghost holds it: the steering and the gears.
bool actingKey(char key) {
  static const std::string acting = [] {
    std::string keys;
    for (const char each : keysReadOn(Screen::kRace)) {
      if (!isKeyOf(Action::kQuit, std::string_view(&each, 1))) keys += each;
    }
    return keys;
  }();
  return acting.find(key) != std::string::npos;
}

bool knownPoll(char poll) {
  return poll == kNoKeyPoll || poll == kIdleKeyPoll || actingKey(poll);
}

bool printableVersion(std::string_view version) {
  return std::all_of(version.begin(), version.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The header's own fields up to the count of polls; `why` names the first that is wrong.
bool readHeader(std::string_view bytes, GhostRecord& ghost, std::size_t& polls, std::string& why) {
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    why = "not a ghost file";
    return false;
  }
  ghost.format = static_cast<std::uint8_t>(bytes[8]);
  if ((ghost.format != kFirstGhostFormat && ghost.format != kGhostFormat) || bytes[11] != 0) {
    why = "an unknown ghost format";
    return false;
  }
  ghost.slot = static_cast<std::uint8_t>(bytes[9]);
  ghost.course = static_cast<std::uint8_t>(bytes[10]);
  if (ghost.slot < 1 || ghost.slot > kRecordCount || ghost.course < 1 ||
      ghost.course > kTimedCourses) {
    why = "no such player slot or timed course";
    return false;
  }
  ghost.totalTicks = floatOfBits(wordAt(bytes, 12));
  polls = wordAt(bytes, 16);
  if (polls == 0 || polls > kMaxGhostPolls) {
    why = "an impossible number of race polls";
    return false;
  }
  return true;
}

// Format 2's name, laps and version from `at` on; `at` ends where the polls begin.
bool readDriver(std::string_view bytes, GhostRecord& ghost, std::size_t& at, std::string& why) {
  const std::size_t fixed = kGhostNameLength + kLapsLength + 1;
  if (bytes.size() < at + fixed) {
    why = "cut short";
    return false;
  }
  ghost.name = std::string(bytes.substr(at, kGhostNameLength));
  at += kGhostNameLength;
  for (float& lap : ghost.lapTicks) {
    lap = floatOfBits(wordAt(bytes, at));
    at += 4;
  }
  const std::size_t versionLength = static_cast<std::uint8_t>(bytes[at++]);
  if (versionLength > kMaxGhostVersion) {
    why = "an impossible version";
    return false;
  }
  if (bytes.size() < at + versionLength) {
    why = "cut short";
    return false;
  }
  ghost.version = std::string(bytes.substr(at, versionLength));
  at += versionLength;
  if (!printableVersion(ghost.version)) {
    why = "an impossible version";
    return false;
  }
  return true;
}

void putDriver(std::string& out, const GhostRecord& ghost) {
  std::string name = ghost.name.substr(0, kGhostNameLength);
  name.resize(kGhostNameLength, ' ');
  out += name;
  for (const float lap : ghost.lapTicks) putWord(out, bitsOfFloat(lap));
  const std::string_view version = std::string_view(ghost.version).substr(0, kMaxGhostVersion);
  out += static_cast<char>(version.size());
  out += version;
}

}  // namespace

char ghostPollByte(std::string_view key) {
  if (key.empty()) return kNoKeyPoll;
  if (key.size() == 1 && actingKey(key[0])) return key[0];
  return kIdleKeyPoll;
}

std::string ghostPollKey(char poll) {
  return poll == kNoKeyPoll ? std::string() : std::string(1, poll);
}

std::string encodeGhost(const GhostRecord& ghost) {
  std::string out(kMagic);
  out += static_cast<char>(ghost.format);
  out += static_cast<char>(ghost.slot);
  out += static_cast<char>(ghost.course);
  out += '\0';
  putWord(out, bitsOfFloat(ghost.totalTicks));
  putWord(out, static_cast<std::uint32_t>(ghost.polls.size()));
  if (ghost.format != kFirstGhostFormat) putDriver(out, ghost);
  out += ghost.polls;
  putWord(out, fnv1a(out));
  return out;
}

std::optional<GhostRecord> decodeGhost(std::string_view bytes, std::string& why) {
  if (bytes.size() < kCountEnd + kSumLength) {
    why = "too short";
    return std::nullopt;
  }
  GhostRecord ghost;
  std::size_t polls = 0;
  if (!readHeader(bytes, ghost, polls, why)) return std::nullopt;
  std::size_t at = kCountEnd;
  if (ghost.format == kGhostFormat && !readDriver(bytes, ghost, at, why)) return std::nullopt;
  if (bytes.size() != at + polls + kSumLength) {
    why = bytes.size() < at + polls + kSumLength ? "cut short" : "too long";
    return std::nullopt;
  }
  const std::size_t sumAt = at + polls;
  if (fnv1a(bytes.substr(0, sumAt)) != wordAt(bytes, sumAt)) {
    why = "damaged (its check sum does not match)";
    return std::nullopt;
  }
  ghost.polls = std::string(bytes.substr(at, polls));
  if (!std::all_of(ghost.polls.begin(), ghost.polls.end(), knownPoll)) {
    why = "a key the race cannot have had";
    return std::nullopt;
  }
  return ghost;
}

std::string_view gameVersion() {
  return LAPO_VERSION;
}

}  // namespace lapo
