// Writing and reading the bytes of a ghost.
#include "roster/ghost_file.h"

#include <cstring>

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
constexpr std::uint8_t kFormat = 1;
constexpr std::size_t kHeaderLength = 20;
constexpr std::size_t kSumLength = 4;
constexpr std::string_view kActingKeys = "13sdfg";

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

bool knownPoll(char poll) {
  return poll == kNoKeyPoll || poll == kIdleKeyPoll || kActingKeys.find(poll) != kActingKeys.npos;
}

// The header's own fields; `why` names the first that is wrong.
bool readHeader(std::string_view bytes, GhostRecord& ghost, std::size_t& polls, std::string& why) {
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    why = "not a ghost file";
    return false;
  }
  if (static_cast<std::uint8_t>(bytes[8]) != kFormat || bytes[11] != 0) {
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

}  // namespace

char ghostPollByte(std::string_view key) {
  if (key.empty()) return kNoKeyPoll;
  if (key.size() == 1 && kActingKeys.find(key[0]) != kActingKeys.npos) return key[0];
  return kIdleKeyPoll;
}

std::string ghostPollKey(char poll) {
  return poll == kNoKeyPoll ? std::string() : std::string(1, poll);
}

std::string encodeGhost(const GhostRecord& ghost) {
  std::string out(kMagic);
  out += static_cast<char>(kFormat);
  out += static_cast<char>(ghost.slot);
  out += static_cast<char>(ghost.course);
  out += '\0';
  putWord(out, bitsOfFloat(ghost.totalTicks));
  putWord(out, static_cast<std::uint32_t>(ghost.polls.size()));
  out += ghost.polls;
  putWord(out, fnv1a(out));
  return out;
}

std::optional<GhostRecord> decodeGhost(std::string_view bytes, std::string& why) {
  if (bytes.size() < kHeaderLength + kSumLength) {
    why = "too short";
    return std::nullopt;
  }
  GhostRecord ghost;
  std::size_t polls = 0;
  if (!readHeader(bytes, ghost, polls, why)) return std::nullopt;
  if (bytes.size() != kHeaderLength + polls + kSumLength) {
    why = bytes.size() < kHeaderLength + polls + kSumLength ? "cut short" : "too long";
    return std::nullopt;
  }
  const std::size_t sumAt = kHeaderLength + polls;
  if (fnv1a(bytes.substr(0, sumAt)) != wordAt(bytes, sumAt)) {
    why = "damaged (its check sum does not match)";
    return std::nullopt;
  }
  ghost.polls = std::string(bytes.substr(kHeaderLength, polls));
  for (const char poll : ghost.polls) {
    if (!knownPoll(poll)) {
      why = "a key the race cannot have had";
      return std::nullopt;
    }
  }
  return ghost;
}

}  // namespace lapo
