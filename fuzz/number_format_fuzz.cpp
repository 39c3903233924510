// Fuzzes the printed number forms: any float or double in any of the game's fields, and any
// float in the plain form, must give a well-formed text whose digits round to the value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "machine/number_format.h"

namespace {

constexpr std::string_view kFields[] = {"####.##", "#####.##", "########.##"};
constexpr int kPlainDigits = 7;
constexpr int kDecimalDigits = 16;  // the decimal form every rounding works from

[[noreturn]] void fault(const char* what, std::string_view text, long double value) {
  std::fprintf(stderr, "%s: \"%.*s\" for %.25Lg\n", what, static_cast<int>(text.size()),
               text.data(), value);
  std::abort();
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// 10^e for the tolerances; long double holds the game's whole range.
long double tenTo(int e) {
  return std::pow(10.0L, static_cast<long double>(e));
}

// Decimal exponent h of a finite non-zero magnitude: |v| = 0.d1d2... x 10^h.
int decimalExponent(long double magnitude) {
  int h = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  // log10 may land one off right at a power of ten.
  if (magnitude >= tenTo(h)) ++h;
  if (magnitude < tenTo(h - 1)) --h;
  return h;
}

// What a printed number says, read back: its value and the power of ten of its last printed
// place.
struct ReadBack {
  long double value = 0;
  int lastPlace = 0;
  int significantDigits = 0;
};

// Reads "[-]digits[.digits][E|D(+|-)digits]" with no spaces; false if it is anything else.
bool readNumber(std::string_view text, char letter, ReadBack& out) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  int before = 0;
  int after = 0;
  int significant = 0;
  bool seenNonZero = false;
  const auto countDigit = [&](char c) {
    if (c != '0') seenNonZero = true;
    if (seenNonZero) ++significant;
  };
  while (i < text.size() && isDigit(text[i])) countDigit(text[i++]), ++before;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) countDigit(text[i++]), ++after;
  }
  if (before + after == 0) return false;
  int exponent = 0;
  if (i < text.size()) {
    if (text[i] != letter || i + 2 >= text.size()) return false;
    const char sign = text[i + 1];
    if (sign != '+' && sign != '-') return false;
    const std::string_view digits = text.substr(i + 2);
    if (digits.size() < 2 || digits.size() > 3) return false;
    for (const char c : digits) {
      if (!isDigit(c)) return false;
      exponent = exponent * 10 + (c - '0');
    }
    if (digits.size() == 3 && digits[0] == '0') return false;  // three digits only from 100 on
    if (sign == '-') exponent = -exponent;
  }
  std::string plain(text.substr(0, i));
  out.value = std::strtold(plain.c_str(), nullptr) * tenTo(exponent);
  out.lastPlace = exponent - after;
  out.significantDigits = significant;
  return true;
}

// The printed value must lie within half a unit of its last printed place of the exact value,
// give or take the rounding of the 16-digit decimal form it was worked from.
void checkClose(std::string_view text, const ReadBack& back, long double exact, int roundPlace) {
  if (std::signbit(back.value) != std::signbit(exact) && back.value != 0 && exact != 0) {
    fault("sign differs", text, exact);
  }
  long double tolerance = tenTo(roundPlace) / 2;
  if (exact != 0) tolerance += tenTo(decimalExponent(std::fabs(exact)) - kDecimalDigits);
  const long double error = std::fabs(back.value - exact);
  // The two powers of ten and the read-back are each off by far less than 1e-18 relative.
  if (error > tolerance * (1 + 1e-15L)) fault("digits do not round to the value", text, exact);
}

bool isNonFiniteText(std::string_view text) {
  return text == "NaN" || text == "Inf" || text == "-Inf";
}

void checkField(std::string_view format, long double exact, const std::string& text, char letter) {
  const auto point = format.find('.');
  const int before = static_cast<int>(point);
  const int decimals = static_cast<int>(format.size() - point - 1);
  const auto width = format.size();

  for (const char c : text) {
    const bool ok = isDigit(c) || c == '-' || c == '+' || c == '.' || c == ' ' || c == '%' ||
                    c == 'E' || c == 'D' || c == 'N' || c == 'a' || c == 'I' || c == 'n' ||
                    c == 'f';
    if (!ok) fault("character outside the field's set", text, exact);
  }
  if (!std::isfinite(exact)) {
    const auto start = text.find_first_not_of(' ');
    if (text.size() != width || start == std::string::npos ||
        !isNonFiniteText(std::string_view(text).substr(start))) {
      fault("non-finite value not shown as NaN, Inf or -Inf in the field", text, exact);
    }
    return;
  }

  ReadBack back;
  if (text.empty()) fault("empty field", text, exact);
  if (text[0] != '%') {
    if (text.size() != width) fault("field text not the field's width", text, exact);
    const auto start = text.find_first_not_of(' ');
    if (start == std::string::npos) fault("blank field", text, exact);
    const std::string_view number = std::string_view(text).substr(start);
    if (!readNumber(number, '\0', back)) fault("malformed field", text, exact);
    // Exactly d decimals, and a digit before the point: 0.5 shows as 0.50, never .50.
    if (number.size() < static_cast<std::size_t>(decimals) + 2 ||
        number[number.size() - static_cast<std::size_t>(decimals) - 1] != '.' ||
        !isDigit(number[number.size() - static_cast<std::size_t>(decimals) - 2])) {
      fault("field without its decimals or the digit before the point", text, exact);
    }
    checkClose(text, back, exact, -decimals);
    return;
  }

  const std::string_view rest = std::string_view(text).substr(1);
  if (rest.find(letter) == std::string_view::npos) {
    // Sign and integer digits up to 4 positions wider than the field.
    if (rest.size() <= width || rest.size() > width + 4 || rest.find(' ') != std::string::npos) {
      fault("overflow form of the wrong width", text, exact);
    }
    if (!readNumber(rest, '\0', back)) fault("malformed overflow form", text, exact);
    checkClose(text, back, exact, -decimals);
    return;
  }
  // The exponential form laid out in the field: sign position, p - 1 digits, point, decimals.
  if (rest.empty() || (rest[0] != ' ' && rest[0] != '-')) fault("no sign position", text, exact);
  const std::string_view number = rest[0] == ' ' ? rest.substr(1) : rest;
  if (!readNumber(number, letter, back)) fault("malformed exponential overflow", text, exact);
  const auto mantissaEnd = number.find(letter);
  const auto mantissaPoint = number.find('.');
  const std::size_t lead = number[0] == '-' ? 1 : 0;
  if (mantissaPoint == std::string_view::npos ||
      mantissaPoint - lead != static_cast<std::size_t>(before - 1) ||
      mantissaEnd - mantissaPoint - 1 != static_cast<std::size_t>(decimals) ||
      number[lead] == '0') {
    fault("exponential overflow not laid out in the field", text, exact);
  }
  if (std::fabs(exact) < tenTo(before))
    fault("exponential form for a value that fits", text, exact);
  checkClose(text, back, exact, back.lastPlace);
}

void checkPlain(float value, const std::string& text) {
  const long double exact = static_cast<long double>(value);
  if (text.size() < 3 || text.back() != ' ' || (text[0] != ' ' && text[0] != '-')) {
    fault("plain form without its sign position and trailing space", text, exact);
  }
  if (std::isnan(value)) {
    if (text != " NaN ") fault("NaN in plain form", text, exact);
    return;
  }
  if (std::isinf(value)) {
    if (text != (value < 0 ? "-Inf " : " Inf ")) fault("infinity in plain form", text, exact);
    return;
  }
  const std::string_view body(text.data() + 1, text.size() - 2);
  if (body.find(' ') != std::string_view::npos) fault("space inside the plain form", text, exact);
  const std::string number = text[0] == '-' ? "-" + std::string(body) : std::string(body);
  ReadBack back;
  if (!readNumber(number, 'E', back)) fault("malformed plain form", text, exact);
  if (back.significantDigits > kPlainDigits) fault("more than 7 digits", text, exact);
  if (value == 0) {
    if (text != " 0 ") fault("zero not printed as \" 0 \"", text, exact);
    return;
  }
  // Trailing zeros after a point are dropped; a mantissa with a point ends in a non-zero digit.
  const auto ePos = body.find('E');
  const std::string_view mantissa = body.substr(0, ePos);
  if (mantissa.find('.') != std::string_view::npos && mantissa.back() == '0') {
    fault("trailing zero after the point", text, exact);
  }
  if (mantissa.back() == '.') fault("point with nothing after it", text, exact);
  const int h = decimalExponent(std::fabs(back.value));
  checkClose(text, back, exact, h - kPlainDigits);
}

template <typename T>
T take(const std::uint8_t* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

}  // namespace

// One selector byte (the field and whether the value is single or double), then the value's
// bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned selector = data[0];
  const bool isDouble = (selector & 0x80) != 0;
  const unsigned form = (selector & 0x7F) % (std::size(kFields) + 1);
  const std::size_t needed = 1 + (isDouble ? sizeof(double) : sizeof(float));
  if (size < needed) return 0;

  if (form == std::size(kFields)) {
    const float value = take<float>(data + 1);
    checkPlain(value, lapo::plainForm(value));
    return 0;
  }
  const std::string_view format = kFields[form];
  if (isDouble) {
    const double value = take<double>(data + 1);
    checkField(format, static_cast<long double>(value), lapo::fieldForm(format, value), 'D');
  } else {
    const float value = take<float>(data + 1);
    checkField(format, static_cast<long double>(value), lapo::fieldForm(format, value), 'E');
  }
  return 0;
}
