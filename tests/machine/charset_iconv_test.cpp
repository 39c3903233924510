// The generated CP932 tables against the C library's iconv they were made from: every code
// decodes, every character encodes, and malformed or cut-off input stops where iconv stops.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "machine/charset.h"

namespace lapo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// iconv as the program once used it: convert what converts, and say why it stopped.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(handle_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool opened() const { return handle_ != reinterpret_cast<iconv_t>(std::intptr_t{-1}); }

  // True when all of `in` converted; else `in` starts where iconv stopped.
  bool convert(std::string_view& in, std::string& out) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    while (!in.empty()) {
      char buffer[256];
      char* inPtr = const_cast<char*>(in.data());
      std::size_t inLeft = in.size();
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
      const int error = errno;
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      in.remove_prefix(in.size() - inLeft);
      if (result == static_cast<std::size_t>(-1) && error != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t handle_;
};

std::optional<std::string> iconvToShiftJis(std::string_view utf8) {
  Iconv encoder("CP932", "UTF-8");
  std::string out;
  if (!encoder.convert(utf8, out)) return std::nullopt;
  return out;
}

std::string iconvFromShiftJis(std::string_view sjis) {
  Iconv decoder("UTF-8", "CP932");
  std::string out;
  while (!decoder.convert(sjis, out)) {
    out += kReplacement;
    sjis.remove_prefix(static_cast<std::size_t>(charLength(sjis, 0)));
  }
  return out;
}

std::string utf8Of(std::uint32_t cp) {
  std::string out;
  if (cp < 0x80) return std::string(1, static_cast<char>(cp));
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  if (cp < 0x800) out += static_cast<char>(0x80 | (cp & 0x3F));
  if (cp >= 0x800) out += static_cast<char>(0x80 | (cp & 0x3F));
  return out;
}

TEST(CharsetIconvTest, IconvKnowsCp932Here) {
  ASSERT_TRUE(Iconv("CP932", "UTF-8").opened());
}

TEST(CharsetIconvTest, EveryOneAndTwoByteCodeDecodesAsIconvDecodesIt) {
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ASSERT_EQ(fromShiftJis(one), iconvFromShiftJis(one)) << first;
    for (int second = 0; second < 256; ++second) {
      const std::string two = one + static_cast<char>(second);
      ASSERT_EQ(fromShiftJis(two), iconvFromShiftJis(two)) << first << ' ' << second;
    }
  }
}

TEST(CharsetIconvTest, EveryCharacterEncodesAsIconvEncodesIt) {
  int encoded = 0;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp < 0xE000) continue;
    const std::string utf8 = utf8Of(cp);
    const auto expected = iconvToShiftJis(utf8);
    ASSERT_EQ(tryToShiftJis(utf8), expected) << std::hex << cp;
    if (expected) ++encoded;
  }
  EXPECT_GT(encoded, 7000);  // CP932's characters, not a table left empty
}

// Strings of bytes that favour UTF-8's edges: leads, continuation bytes, surrogate and overlong
// forms, cut-off sequences. Both conversions must agree on every one.
TEST(CharsetIconvTest, MalformedInputStopsWhereIconvStops) {
  constexpr unsigned char kBytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                      0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE3, 0xED,
                                      0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x81, 0x82, 0xA4};
  std::mt19937 random(20261220);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kBytes) - 1);
  std::uniform_int_distribution<int> length(1, 8);
  for (int trial = 0; trial < 200000; ++trial) {
    std::string bytes;
    for (int i = length(random); i > 0; --i) bytes += static_cast<char>(kBytes[pick(random)]);
    const auto expected = iconvToShiftJis(bytes);
    ASSERT_EQ(tryToShiftJis(bytes), expected) << trial;
    ASSERT_EQ(fromShiftJis(bytes), iconvFromShiftJis(bytes)) << trial;
  }
}

}  // namespace
}  // namespace lapo
