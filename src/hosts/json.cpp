// JSON strings and numbers, and hex digits.
#include "hosts/json.h"

#include <cmath>

#include "machine/decimal_text.h"

namespace lapo {

namespace {

template <typename Number>
std::string shortestNumber(Number value) {
  if (!std::isfinite(value)) return "null";
  return shortestDecimal(value);
}

}  // namespace

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += "\\u00" + hexBytes(std::string_view(&c, 1));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string jsonNumber(double value) {
  return shortestNumber(value);
}
std::string jsonNumber(float value) {
  return shortestNumber(value);
}

std::string jsonMember(std::string_view name, const std::string& json) {
  return jsonString(name) + ":" + json;
}

std::string hexBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0x0F];
  }
  return hex;
}

}  // namespace lapo
