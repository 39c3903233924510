// The bounded key buffer.
#include "machine/keyboard.h"

#include <utility>

namespace lapo {

bool KeyBuffer::push(std::string key) {
  if (keys_.size() >= kKeyBufferSize || key.empty()) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::optional<std::string> KeyBuffer::pop() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace lapo
