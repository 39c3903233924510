// Checks the printed number forms: the plain form of single values and the numeric fields of
// the title table, the race display and the results, with their rounding and overflow.
#include "machine/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lapo {
namespace {

using Value = std::variant<float, double>;

std::string field(std::string_view format, Value value) {
  return std::visit([&](auto v) { return fieldForm(format, v); }, value);
}

struct FieldCase {
  std::string_view format;
  Value value;
  std::string_view expected;
};

void expectFields(const std::vector<FieldCase>& cases) {
  for (const auto& c : cases) {
    std::visit([&](auto v) { SCOPED_TRACE(testing::Message() << c.format << " " << v); }, c.value);
    EXPECT_EQ(field(c.format, c.value), c.expected);
  }
}

// The lap, total and average times as the race and results screens compute them.
float lapSeconds(int ticks) {
  return static_cast<float>(ticks) / 100.0F;
}
float averageSeconds(int ticks) {
  return static_cast<float>(ticks) / 300.0F;
}

TEST(NumberFormatTest, GameFieldsPrintTheirWorkedExamples) {
  expectFields({
      {"########.##", 0.0, "       0.00"},      // a time in a record never written
      {"########.##", 1000.0, "    1000.00"},   // a newly registered player's time
      {"####.##", lapSeconds(999), "   9.99"},  // 9.9899997...
      {"#####.##", averageSeconds(370), "    1.23"},
      {"#####.##", static_cast<double>(lapSeconds(370)), "    3.70"},  // 3.7000000476...
      {"####.##", 0.5F, "   0.50"},
      {"####.##", 12.345F, "  12.35"},  // 12.3450002...
      {"####.##", 0.125F, "   0.13"},   // a half rounds away from zero
      {"####.##", -12.34F, " -12.34"},
      {"####.##", 12345.67F, "%12345.67"},        // five integer digits: two wider
      {"####.##", 123456789.0F, "% 123.46E+06"},  // nine digits: 123456792 as a single
  });
}

TEST(NumberFormatTest, FieldsRoundSignAndOverflow) {
  expectFields({
      // Right-aligned in exactly the field width.
      {"####.##", 1000.0, "1000.00"},
      {"####.##", -999.0F, "-999.00"},
      {"####.##", -0.5F, "  -0.50"},
      {"#.##", 5.0F, "5.00"},
      {"#.##", -0.5F, "-.50"},  // the sign takes the only position: no zero before the point
      {"#####################.##", 1.0, "                    1.00"},
      // Rounding carries into a new integer digit, and out of the field.
      {"####.##", 99.999, " 100.00"},
      {"####.##", 9999.999, "%10000.00"},
      // Small values: rounded on the two decimals, or too small to round at all.
      {"####.##", 0.005, "   0.01"},   // 0.005000000000000000104...
      {"####.##", 0.005F, "   0.00"},  // 0.004999999888... as a single
      {"####.##", 0.004, "   0.00"},
      {"####.##", 0.0004, "   0.00"},
      {"####.##", -0.004F, "  -0.00"},  // a negative value keeps its sign
      // Up to four positions too many: all the integer digits after "%".
      {"####.##", -12345.67F, "%-12345.67"},
      {"####.##", 12345678.9, "%12345678.90"},
      {"####.##", -1234567.0, "%-1234567.00"},
      {"#.##", 12.0F, "%12.00"},
      // Five or more too many: the exponential form laid out in the field.
      {"####.##", 123456789.0, "% 123.46D+06"},
      {"####.##", -12345678.0, "%-123.46D+05"},
      {"#####.##", 123456789.0F, "%123456792.00"},  // four too many: the single's digits
      {"#.##", 123456.0, "% .12D+06"},
  });
}

TEST(NumberFormatTest, SixteenDigitFormRoundsTheExactValue) {
  expectFields({
      // 1234567890123456.5 is exact in a double: the half rounds up on the 16th digit.
      {"####################.##", 1234567890123456.5, "    1234567890123457.00"},
      // 1.00000000000006949996...: a 17-digit form would read ...695 and round the wrong way.
      {"#.###################", 0x1.0000000000139p+0, "1.0000000000000690000"},
  });
}

TEST(NumberFormatTest, DamagedRecordValuesPrintDefinedTexts) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  expectFields({
      {"########.##", kNaN, "        NaN"},
      {"########.##", kInf, "        Inf"},
      {"########.##", -kInf, "       -Inf"},
      {"####.##", std::numeric_limits<float>::quiet_NaN(), "    NaN"},
      {"#.#", -kInf, "-Inf"},
      {"########.##", -0.0, "       0.00"},
      {"####.##", -0.0F, "   0.00"},
      {"########.##", std::numeric_limits<double>::denorm_min(), "       0.00"},
      {"####.##", std::numeric_limits<float>::denorm_min(), "   0.00"},
      {"########.##", 1e300, "% 1000000.00D+294"},
      {"########.##", -1e300, "%-1000000.00D+294"},
      {"########.##", std::numeric_limits<double>::max(), "% 1797693.13D+302"},
      {"####.##", std::numeric_limits<float>::max(), "% 340.28E+36"},
  });
}

TEST(NumberFormatTest, MalformedFieldFormatsAreRejected) {
  for (std::string_view format :
       {"", ".##", "####", "#a.##", "##.#.#", "######################.##"}) {
    SCOPED_TRACE(format);
    EXPECT_THROW(fieldForm(format, 1.0), std::invalid_argument);
  }
}

TEST(NumberFormatTest, PlainFormOfSingleValues) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    std::string_view expected;
  } cases[] = {
      {1.0F, " 1 "},
      {9.0F, " 9 "},
      {-1.0F, "-1 "},
      {0.5F, " .5 "},
      {0.05F, " .05 "},
      {1000.0F, " 1000 "},
      {12.34F, " 12.34 "},
      {0.0F, " 0 "},
      {-0.0F, " 0 "},
      {0.1F, " .1 "},
      {1.0F / 3.0F, " .3333333 "},
      {2.0F / 3.0F, " .6666667 "},
      {123.4567F, " 123.4567 "},
      {9999999.0F, " 9999999 "},
      {1e-7F, " .0000001 "},  // h - n reaches -7: still fixed
      {1e-5F, " .00001 "},    // 9.99999997e-6 carries to 1e-5
      // Exponential: h above 7, or h - n below -7.
      {1e7F, " 1E+07 "},
      {1e8F, " 1E+08 "},
      {12345678.0F, " 1.234568E+07 "},
      {1.2345678e12F, " 1.234568E+12 "},
      {1.5e-9F, " 1.5E-09 "},
      {-3e20F, "-3E+20 "},
      {1e-8F, " 1E-08 "},  // 9.99999994e-9 carries to 1e-8
      {1.2345e-5F, " 1.2345E-05 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {std::numeric_limits<float>::min(), " 1.175494E-38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
      {kNaN, " NaN "},
      {kInf, " Inf "},
      {-kInf, "-Inf "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(plainForm(c.value), c.expected);
  }
}

// The lap display and the results show whole ticks as seconds: every digit comes straight from
// the tick count, a five-digit lap overflows "####.##", and an average rounds to the nearer
// hundredth (a third of a tick is never a half).
TEST(NumberFormatTest, TickTimesShowTheirDigits) {
  const auto shown = [](long hundredths, std::size_t before) {
    std::string integer = std::to_string(hundredths / 100);
    const long cents = hundredths % 100;
    std::string text =
        integer + "." + static_cast<char>('0' + cents / 10) + static_cast<char>('0' + cents % 10);
    if (integer.size() > before) return "%" + text;
    return std::string(before - integer.size(), ' ') + text;
  };
  for (int ticks = 0; ticks < 10'000'000; ticks += ticks < 100'000 ? 1 : 97) {
    SCOPED_TRACE(ticks);
    ASSERT_EQ(fieldForm("####.##", lapSeconds(ticks)), shown(ticks, 4));
    ASSERT_EQ(fieldForm("#####.##", lapSeconds(ticks)), shown(ticks, 5));
    ASSERT_EQ(fieldForm("########.##", static_cast<double>(lapSeconds(ticks))), shown(ticks, 8));
    if (ticks < 3'000'000) {
      ASSERT_EQ(fieldForm("#####.##", averageSeconds(ticks)), shown((ticks + 1) / 3, 5));
    }
  }
}

struct FieldShape {
  std::string_view format;
  std::size_t before;
  std::size_t after;
};

constexpr FieldShape kShapes[] = {
    {"####.##", 4, 2}, {"#####.##", 5, 2}, {"########.##", 8, 2}, {"#.#", 1, 1}, {"###.####", 3, 4},
};

std::vector<double> sweepValues() {
  std::vector<double> values;
  for (double v = 1e-6; v < 1e35; v *= 1.0137) {
    values.push_back(v);
    values.push_back(-v);
  }
  return values;
}

bool isExponential(const std::string& text) {
  return text.find_first_of("ED") != std::string::npos;
}

TEST(NumberFormatTest, FieldTextsKeepTheirWidths) {
  for (const auto& shape : kShapes) {
    const std::size_t width = shape.before + 1 + shape.after;
    for (double v : sweepValues()) {
      for (const Value value : {Value{v}, Value{static_cast<float>(v)}}) {
        const std::string text = field(shape.format, value);
        SCOPED_TRACE(testing::Message() << shape.format << " " << v << " -> '" << text << "'");
        ASSERT_EQ(text.find_first_not_of(" +-.0123456789%ED"), std::string::npos);
        if (text[0] != '%') {
          ASSERT_EQ(text.size(), width);
        } else if (!isExponential(text)) {
          ASSERT_GE(text.size(), width + 2);
          ASSERT_LE(text.size(), width + 5);
        } else {
          // "%", sign, p - 1 digits, point, d decimals, letter, exponent sign, two digits.
          ASSERT_EQ(text.size(), width + 5);
        }
      }
    }
  }
}

// The printed digits read back lie within half a unit of the last printed place of the value.
TEST(NumberFormatTest, FieldTextsReadBackToTheValue) {
  for (const auto& shape : kShapes) {
    for (double v : sweepValues()) {
      for (const Value value : {Value{v}, Value{static_cast<float>(v)}}) {
        const double exact = std::visit([](auto x) { return static_cast<double>(x); }, value);
        std::string text = field(shape.format, value);
        SCOPED_TRACE(testing::Message() << shape.format << " " << exact << " -> '" << text << "'");
        if (text[0] == '%') text.erase(0, 1);
        int lastPlace = -static_cast<int>(shape.after);
        const auto letter = text.find_first_of("ED");
        if (letter != std::string::npos) {
          lastPlace += std::stoi(text.substr(letter + 1));
          text[letter] = 'E';
        }
        const double unit = std::pow(10.0, lastPlace);
        ASSERT_LE(std::fabs(std::stod(text) - exact), 0.5 * unit + 4e-16 * std::fabs(exact));
      }
    }
  }
}

TEST(NumberFormatTest, PlainTextsReadBackToSevenDigits) {
  for (double v : sweepValues()) {
    const float value = static_cast<float>(v);
    const std::string text = plainForm(value);
    SCOPED_TRACE(testing::Message() << value << " -> '" << text << "'");
    ASSERT_EQ(text.find_first_not_of(" +-.0123456789E"), std::string::npos);
    ASSERT_EQ(text.front(), value < 0 ? '-' : ' ');
    ASSERT_EQ(text.back(), ' ');
    const double exact = static_cast<double>(value);
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(exact))) + 1 - 7);
    ASSERT_LE(std::fabs(std::stod(text) - exact), 0.5 * unit + 4e-16 * std::fabs(exact));
  }
}

}  // namespace
}  // namespace lapo
