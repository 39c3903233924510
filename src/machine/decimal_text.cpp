// Decimal text through the C library's printf for exact digits and {fmt} for the shortest
// digits, laid out here so that the layout never depends on either library.
#include "machine/decimal_text.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace lapo {

namespace {

constexpr int kMostDigits = 767;

// The significant digits without leading or trailing zeros and where the point goes: the
// value is 0.<digits> x 10^point.
struct DecimalDigits {
  std::string digits;
  int point = 0;
};

// Reads {fmt}'s own shortest text, fixed ("123.45", "0.001") or with an exponent ("1.5e-07").
DecimalDigits readDigits(std::string_view text) {
  DecimalDigits x;
  int pointAt = -1;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      pointAt = static_cast<int>(x.digits.size());
    } else {
      x.digits += text[i];
    }
  }
  if (pointAt < 0) pointAt = static_cast<int>(x.digits.size());
  int exponent = 0;
  if (i < text.size()) exponent = std::stoi(std::string(text.substr(i + 1)));
  const std::size_t lead = x.digits.find_first_not_of('0');
  if (lead == std::string::npos) return {};
  x.digits.erase(0, lead);
  pointAt -= static_cast<int>(lead);
  x.digits.erase(x.digits.find_last_not_of('0') + 1);
  x.point = pointAt + exponent;
  return x;
}

// Fixed notation; a whole number is written with all its digits, exactly as it is held, the
// way printf's "%.0f" writes it, not as the shortest digits padded with zeros.
std::string fixedForm(const DecimalDigits& x, double value) {
  const int count = static_cast<int>(x.digits.size());
  if (x.point <= 0) return "0." + std::string(static_cast<std::size_t>(-x.point), '0') + x.digits;
  if (x.point < count) {
    return x.digits.substr(0, static_cast<std::size_t>(x.point)) + "." +
           x.digits.substr(static_cast<std::size_t>(x.point));
  }
  std::array<char, 400> text{};
  const int length = std::snprintf(text.data(), text.size(), "%.0f", value);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string exponentForm(const DecimalDigits& x) {
  std::string out(1, x.digits[0]);
  if (x.digits.size() > 1) out += "." + x.digits.substr(1);
  const int exponent = x.point - 1;
  out += exponent < 0 ? "e-" : "e+";
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  return out + std::to_string(magnitude);
}

template <typename Number>
std::string shortest(Number value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(value) ? "-" : "";
  const DecimalDigits x = readDigits(fmt::format("{}", std::fabs(value)));
  if (x.digits.empty()) return sign + "0";
  std::string fixed = fixedForm(x, static_cast<double>(std::fabs(value)));
  std::string withExponent = exponentForm(x);
  return sign + (fixed.size() <= withExponent.size() ? fixed : withExponent);
}

}  // namespace

std::string scientificDigits(double value, int digits) {
  if (digits < 0 || digits > kMostDigits) {
    throw std::invalid_argument("scientificDigits takes 0 to 767 digits");
  }
  std::array<char, kMostDigits + 32> text{};
  const int length = std::snprintf(text.data(), text.size(), "%.*e", digits, value);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string shortestDecimal(double value) {
  return shortest(value);
}

std::string shortestDecimal(float value) {
  return shortest(value);
}

}  // namespace lapo
