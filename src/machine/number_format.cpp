// The plain form and the numeric fields of printed numbers, worked on the value's decimal
// digits so that rounding follows the 16-digit decimal form and never the binary value.
#include "machine/number_format.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "machine/decimal_text.h"

namespace lapo {
namespace {

constexpr int kSignificantDigits = 16;
constexpr int kSingleDigits = 7;
constexpr int kSingleFixedReach = 7;  // h - n within +-7 and h at most 7 stay in fixed notation
constexpr int kOverflowSlack = 4;     // positions beyond the field still shown in full after "%"
constexpr std::size_t kMaxFieldWidth = 24;

// The magnitude as 0.d1d2...dcount x 10^h with d1 not 0; count 0 stands for zero. Digits past
// count are zeros. One spare place holds the digit that decides the rounding to 16.
struct Digits {
  std::array<char, kSignificantDigits + 1> d{};
  int count = 0;
  int h = 0;
};

// Keeps d1..dn and rounds half away from zero on the dropped digit; a carry out of d1 leaves
// the single digit 1 and raises h. Rounding to 0 digits leaves 1 (at h + 1) or zero.
void roundTo(Digits& x, int n) {
  if (n < 0 || n >= x.count) return;
  const bool up = x.d[static_cast<std::size_t>(n)] >= '5';
  x.count = n;
  if (!up) return;
  int i = n - 1;
  while (i >= 0 && x.d[static_cast<std::size_t>(i)] == '9') --i;
  if (i < 0) {
    x.d[0] = '1';
    x.count = 1;
    ++x.h;
    return;
  }
  ++x.d[static_cast<std::size_t>(i)];
  x.count = i + 1;  // the nines the carry passed became zeros
}

char digitAt(const Digits& x, int i) {
  return (i >= 0 && i < x.count) ? x.d[static_cast<std::size_t>(i)] : '0';
}

int exponentOf(std::string_view scientific) {
  const auto e = scientific.find('e');
  int exponent = 0;
  for (std::size_t i = e + 2; i < scientific.size(); ++i) {
    exponent = exponent * 10 + (scientific[i] - '0');
  }
  return scientific[e + 1] == '-' ? -exponent : exponent;
}

// The 17th significant digit of the exact decimal expansion. Only asked when the correctly
// rounded 17-digit form ends in 5, where that 5 may have come from ...4999.
char exactSeventeenthDigit(double magnitude) {
  // 767 significant digits carry every finite double exactly.
  return scientificDigits(magnitude, 767)[kSignificantDigits + 1];  // past the digit and point
}

// The first 16 significant digits of a finite magnitude, rounded half away from zero.
Digits decimalDigits(double magnitude) {
  Digits x;
  if (magnitude == 0) return x;
  const std::string text = scientificDigits(magnitude, kSignificantDigits);
  const std::string_view form(text);
  x.d[0] = form[0];
  for (int i = 1; i <= kSignificantDigits; ++i) {
    x.d[static_cast<std::size_t>(i)] = form[static_cast<std::size_t>(i + 1)];
  }
  if (x.d[kSignificantDigits] == '5') x.d[kSignificantDigits] = exactSeventeenthDigit(magnitude);
  x.count = kSignificantDigits + 1;
  x.h = exponentOf(form) + 1;
  roundTo(x, kSignificantDigits);
  return x;
}

// The exponent after "E" or "D": its sign and two digits, three from 100 on.
void appendExponent(std::string& out, char letter, int exponent) {
  out += letter;
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) out += static_cast<char>('0' + magnitude / 100);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
}

// --- Plain form ---------------------------------------------------------------------------

void appendFixed(std::string& out, const Digits& x) {
  if (x.h >= x.count) {
    out.append(x.d.data(), static_cast<std::size_t>(x.count));
    out.append(static_cast<std::size_t>(x.h - x.count), '0');
  } else if (x.h > 0) {
    out.append(x.d.data(), static_cast<std::size_t>(x.h));
    out += '.';
    out.append(x.d.data() + x.h, static_cast<std::size_t>(x.count - x.h));
  } else {
    out += '.';
    out.append(static_cast<std::size_t>(-x.h), '0');
    out.append(x.d.data(), static_cast<std::size_t>(x.count));
  }
}

void appendExponential(std::string& out, const Digits& x, char letter) {
  out += x.d[0];
  if (x.count > 1) {
    out += '.';
    out.append(x.d.data() + 1, static_cast<std::size_t>(x.count - 1));
  }
  appendExponent(out, letter, x.h - 1);
}

// --- Numeric fields -----------------------------------------------------------------------

struct FieldShape {
  int before = 0;  // p
  int after = 0;   // d
  int width() const { return before + 1 + after; }
};

FieldShape parseField(std::string_view format) {
  const auto point = format.find('.');
  const auto hashesOnly = [](std::string_view run) {
    return run.find_first_not_of('#') == std::string_view::npos;
  };
  if (point == std::string_view::npos || point == 0 || format.size() > kMaxFieldWidth ||
      !hashesOnly(format.substr(0, point)) || !hashesOnly(format.substr(point + 1))) {
    throw std::invalid_argument("numeric field must be #...#.## within 24 characters");
  }
  return {static_cast<int>(point), static_cast<int>(format.size() - point - 1)};
}

void appendDecimals(std::string& out, const Digits& x, int decimals) {
  out += '.';
  for (int j = 0; j < decimals; ++j) out += digitAt(x, x.h + j);
}

// Sign and integer digits too wide for the field by 5 or more: the exponential form laid out
// in the field, its mantissa rounded afresh from the 16 digits.
void appendOverflowExponential(std::string& out, Digits mantissa, bool negative,
                               const FieldShape& shape, char letter) {
  const int lead = shape.before - 1;
  roundTo(mantissa, lead + shape.after);
  out += negative ? '-' : ' ';
  for (int i = 0; i < lead; ++i) out += digitAt(mantissa, i);
  out += '.';
  for (int i = lead; i < lead + shape.after; ++i) out += digitAt(mantissa, i);
  appendExponent(out, letter, mantissa.h - lead);
}

std::string nonFiniteField(double value, const FieldShape& shape) {
  const std::string_view text = std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  std::string out;
  if (text.size() < static_cast<std::size_t>(shape.width())) {
    out.assign(static_cast<std::size_t>(shape.width()) - text.size(), ' ');
  }
  out += text;
  return out;
}

std::string field(std::string_view format, double value, char exponentLetter) {
  const FieldShape shape = parseField(format);
  if (!std::isfinite(value)) return nonFiniteField(value, shape);

  const bool negative = value < 0;
  const Digits exact = decimalDigits(std::fabs(value));
  Digits x = exact;
  if (x.h + shape.after < 0) {
    x.count = 0;  // below half of the last decimal place by whole digits: shows as zero
  } else {
    roundTo(x, x.h + shape.after);
  }

  const int integerDigits = (x.count > 0 && x.h > 0) ? x.h : 0;
  const int signWidth = negative ? 1 : 0;
  const bool leadingZero = integerDigits == 0 && shape.before - signWidth >= 1;
  const int used = signWidth + (leadingZero ? 1 : integerDigits);
  const int excess = used - shape.before;

  std::string out;
  out.reserve(static_cast<std::size_t>(shape.width() + kOverflowSlack + 8));
  if (excess > kOverflowSlack) {
    out += '%';
    appendOverflowExponential(out, exact, negative, shape, exponentLetter);
    return out;
  }
  if (excess > 0) {
    out += '%';
  } else {
    out.append(static_cast<std::size_t>(-excess), ' ');
  }
  if (negative) out += '-';
  if (leadingZero) out += '0';
  for (int i = 0; i < integerDigits; ++i) out += digitAt(x, i);
  appendDecimals(out, x, shape.after);
  return out;
}

}  // namespace

std::string plainForm(float value) {
  if (std::isnan(value)) return " NaN ";
  if (std::isinf(value)) return value < 0 ? "-Inf " : " Inf ";

  std::string out;
  out += value < 0 ? '-' : ' ';
  Digits x = decimalDigits(std::fabs(static_cast<double>(value)));
  if (x.count == 0) return " 0 ";  // negative zero too
  roundTo(x, kSingleDigits);
  while (x.d[static_cast<std::size_t>(x.count - 1)] == '0') --x.count;

  const int spread = x.h - x.count;
  if (x.h <= kSingleFixedReach && spread >= -kSingleFixedReach && spread <= kSingleFixedReach) {
    appendFixed(out, x);
  } else {
    appendExponential(out, x, 'E');
  }
  out += ' ';
  return out;
}

std::string fieldForm(std::string_view format, float value) {
  return field(format, static_cast<double>(value), 'E');
}

std::string fieldForm(std::string_view format, double value) {
  return field(format, value, 'D');
}

}  // namespace lapo
