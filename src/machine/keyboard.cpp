// The bounded key buffer.
#include "machine/keyboard.h"

#include <utility>

#include "machine/charset.h"

namespace lapo {

bool KeyBuffer::push(std::string key) {
  if (keys_.size() >= kKeyBufferSize || key.empty()) return false;
  keys_.push_back(std::move(key));
  return true;
}

void KeyBuffer::pushCharacters(std::string_view sjis) {
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto length = static_cast<std::size_t>(charLength(sjis, pos));
    push(std::string(sjis.substr(pos, length)));
    pos += length;
  }
}

std::optional<std::string> KeyBuffer::pop() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace lapo
