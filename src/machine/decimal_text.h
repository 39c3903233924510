// Numbers as decimal text, worked the same way on every C library the game is built with: the
// exact digits that printf's "%.*e" gives, and the shortest form that reads back to the value.
#pragma once

#include <string>

namespace lapo {

// The value in scientific notation with `digits` digits after the point, correctly rounded from
// the exact binary value: "1.2340000000000000e+02". Up to 767 digits, which hold any double
// exactly.
std::string scientificDigits(double value, int digits);

// The shortest text that reads back to exactly the value, in fixed notation or with an exponent
// ("e+20", "e-07"), whichever is shorter, fixed on a tie: 0.1 gives "0.1", 1e21 "1e+21",
// 100 "100". The float form is the shortest that reads back as a float. Infinities and NaN give
// "inf", "-inf" and "nan".
std::string shortestDecimal(double value);
std::string shortestDecimal(float value);

}  // namespace lapo
