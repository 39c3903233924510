// The keyboard of the old machine: a small buffer of typed keys that drops what does not fit,
// and the control keys as their one-byte codes.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace lapo {

inline constexpr std::size_t kKeyBufferSize = 16;

inline constexpr char kEnterKey = 0x0D;
inline constexpr char kBackspaceKey = 0x08;
inline constexpr char kEscapeKey = 0x1B;
inline constexpr char kTabKey = 0x09;
// The keys that type no character give the codes the old keyboard gave for them.
inline constexpr char kRightKey = 0x1C;
inline constexpr char kLeftKey = 0x1D;
inline constexpr char kUpKey = 0x1E;
inline constexpr char kDownKey = 0x1F;
inline constexpr char kHomeKey = 0x0B;
inline constexpr char kInsertKey = 0x12;
inline constexpr char kDeleteKey = 0x7F;

// Longest line the line input takes, in bytes.
inline constexpr std::size_t kMaxInputLine = 255;

// A key is one character as typed, in Shift-JIS: one byte, or two for a two-byte character.
class KeyBuffer {
 public:
  // False (and the key dropped) when the buffer already holds 16 keys.
  bool push(std::string key);
  // Each character of `sjis` as a key of its own, in order (typed text); what does not fit is
  // dropped.
  void pushCharacters(std::string_view sjis);
  std::optional<std::string> pop();
  void clear() { keys_.clear(); }
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace lapo
