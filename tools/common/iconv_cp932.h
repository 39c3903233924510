// CP932 as the C library's iconv knows it, for the build-time generators: a converter, and every
// code of CP932 with the one Unicode character it stands for.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lapo_tools {

struct Pair {
  std::uint32_t from;
  std::uint32_t to;
};

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(std::intptr_t{-1})) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The whole of `in` converted, or nothing when iconv stops short of its end.
  std::optional<std::string> convert(const std::string& in) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
      return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(outPtr - buffer));
  }

 private:
  iconv_t handle_;
};

// The one Unicode character that `utf32` (UTF-32LE) holds, or nothing.
inline std::optional<std::uint32_t> singleCharacter(const std::optional<std::string>& utf32) {
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  std::uint32_t cp = 0;
  for (int i = 3; i >= 0; --i) cp = cp << 8 | static_cast<unsigned char>((*utf32)[i]);
  return cp;
}

// Every code (a single byte, or lead << 8 | trail) with its character, one-byte codes first.
inline std::vector<Pair> cp932Decodings() {
  Converter decoder("UTF-32LE", "CP932");
  std::vector<Pair> pairs;
  std::vector<Pair> doubles;
  for (std::uint32_t lead = 0; lead < 256; ++lead) {
    const std::string one(1, static_cast<char>(lead));
    if (const auto cp = singleCharacter(decoder.convert(one))) {
      pairs.push_back({lead, *cp});
      continue;
    }
    for (std::uint32_t trail = 0; trail < 256; ++trail) {
      const std::string two = one + static_cast<char>(trail);
      if (const auto cp = singleCharacter(decoder.convert(two))) {
        doubles.push_back({lead << 8 | trail, *cp});
      }
    }
  }
  pairs.insert(pairs.end(), doubles.begin(), doubles.end());
  return pairs;
}

}  // namespace lapo_tools
