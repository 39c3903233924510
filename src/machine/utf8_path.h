// Paths to and from the game's UTF-8 text, the same on every system: on Windows a path made
// from a plain string would go through the ANSI code page and garble a folder named in Japanese.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lapo {

inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The path as a message names it: whole, from the root, wherever the game was started from (as
// given when the working directory cannot be found).
inline std::string wholePathText(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error);
  return utf8Text(error ? path : whole.lexically_normal());
}

}  // namespace lapo
