// The small pieces of JSON the dumps are written with, and bytes as hex digits.
#pragma once

#include <string>
#include <string_view>

namespace lapo {

// A string as a JSON string literal (UTF-8 in, escapes for quotes and control characters).
std::string jsonString(std::string_view utf8);
// A number as JSON that reads back as the same float or double; `null` when not finite.
std::string jsonNumber(double value);
std::string jsonNumber(float value);
// `"name":json`, one member of an object.
std::string jsonMember(std::string_view name, const std::string& json);
// Each byte as two lower-case hex digits.
std::string hexBytes(std::string_view bytes);

}  // namespace lapo
