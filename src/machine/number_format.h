// The text forms of printed numbers: the plain form of a single value and the numeric fields
// such as "####.##", for single and double values.
#pragma once

#include <string>
#include <string_view>

namespace lapo {

// The plain form of a single value: a sign position (a space or "-"), the digits rounded to 7,
// fixed or exponential notation, and one trailing space. " 1 ", "-1 ", " .5 ", " 1000 ",
// " 1.234568E+12 ". Negative zero prints as " 0 ". Values no race can produce, read from a
// damaged records file, print as " NaN ", " Inf " and "-Inf ".
std::string plainForm(float value);

// A numeric field "#...#.##" (a run of '#', a point, a run of '#'), right-aligned in exactly
// the field's width, or an overflow form starting with "%": "%12345.67" when sign and integer
// digits need up to 4 positions more than the field has, else "% 123.46E+06" ("D" for a
// double; three exponent digits from 100 on, "% 1000000.00D+294"). Rounding is half away from
// zero on the value's 16-digit decimal form. A negative value that rounds to zero keeps its
// sign ("-0.00"); negative zero prints as zero. NaN and the infinities print as "NaN", "Inf"
// and "-Inf" right-aligned in the field width.
// Throws std::invalid_argument for a format that is not at least one '#', a point and any
// number of '#', at most 24 characters in all: formats are constants of the program.
std::string fieldForm(std::string_view format, float value);
std::string fieldForm(std::string_view format, double value);

}  // namespace lapo
