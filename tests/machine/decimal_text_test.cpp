// Decimal text against the standard library's own conversions, which the browser's library
// lacks: the same characters for hand-picked values and for a million random bit patterns.
#include "machine/decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace lapo {
namespace {

template <typename Number>
std::string standardShortest(Number value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string standardScientific(double value, int digits) {
  std::string buffer(800, '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, digits);
  return std::string(buffer.data(), result.ptr);
}

double doubleFromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

float floatFromBits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(DecimalTextTest, ShortestFormsOfKnownValues) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {100.0, "100"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1e21, "1e+21"},
      {1e15, "1e+15"},
      {123456.0, "123456"},
      {0.001, "0.001"},
      {1.5e-7, "1.5e-07"},
      {1e-5, "1e-05"},
      {1234.5678, "1234.5678"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortestDecimal(c.value), c.text) << c.text;
    EXPECT_EQ(shortestDecimal(c.value), standardShortest(c.value)) << c.text;
  }
  EXPECT_EQ(shortestDecimal(0.1f), "0.1");
  EXPECT_EQ(shortestDecimal(16777216.0f), "16777216");
  EXPECT_EQ(shortestDecimal(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(shortestDecimal(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(DecimalTextTest, ShortestFormsMatchTheStandardLibraryForRandomBits) {
  std::mt19937_64 random(11);
  for (int trial = 0; trial < 500000; ++trial) {
    const std::uint64_t bits = random();
    const double wide = doubleFromBits(bits);
    const float narrow = floatFromBits(static_cast<std::uint32_t>(bits >> 32));
    if (std::isfinite(wide)) {
      ASSERT_EQ(shortestDecimal(wide), standardShortest(wide)) << bits;
    }
    if (std::isfinite(narrow)) {
      ASSERT_EQ(shortestDecimal(narrow), standardShortest(narrow)) << bits;
    }
  }
}

// Values a race gives: hundredths of seconds as floats, and the doubles they widen to.
TEST(DecimalTextTest, ShortestFormsOfRaceTimes) {
  for (int ticks = 0; ticks < 200000; ++ticks) {
    const float seconds = static_cast<float>(ticks) / 100.0f;
    ASSERT_EQ(shortestDecimal(seconds), standardShortest(seconds)) << ticks;
    const double wide = static_cast<double>(seconds);
    ASSERT_EQ(shortestDecimal(wide), standardShortest(wide)) << ticks;
  }
}

TEST(DecimalTextTest, ScientificDigitsMatchTheStandardLibrary) {
  const int precisions[] = {0, 1, 6, 16, 17, 767};
  std::mt19937_64 random(12);
  for (int trial = 0; trial < 20000; ++trial) {
    const double value = doubleFromBits(random());
    if (!std::isfinite(value)) continue;
    for (const int digits : precisions) {
      ASSERT_EQ(scientificDigits(value, digits), standardScientific(value, digits))
          << trial << ' ' << digits;
    }
  }
  EXPECT_EQ(scientificDigits(1234.0, 3), "1.234e+03");
  EXPECT_EQ(scientificDigits(0.5, 0), "5e-01");
  EXPECT_THROW(scientificDigits(1.0, 768), std::invalid_argument);
  EXPECT_THROW(scientificDigits(1.0, -1), std::invalid_argument);
}

}  // namespace
}  // namespace lapo
