// How the app writes and reads numbers: plain number text, rounding and
// cutting to two decimals, the two-decimal format, and reading a text as a
// number. Pure functions, no display code, so the tools' tables test them.
#pragma once

#include <optional>
#include <string>

namespace app {

// What a result that is not a finite number shows instead of "inf" or "nan".
inline constexpr const char* kNoNumberText = "\u2014";  // "—"

// Up to 14 significant digits, no trailing zeros, no trailing point
// (printf "%.14g"): 2.0 -> "2", 0.1 * 3 -> "0.3", 1e15 -> "1e+15".
// Not finite -> "—". Negative zero is written "0".
std::string plainNumber(double x);

// floor(x * 100 + 0.5) / 100: two decimals, halves upward.
double round2(double x);
// The same, multiplied by 0.01 in place of the division (where a tool says so).
double round2Mul(double x);
// floor(x * 100) / 100: cut to two decimals (2.3 * 1 -> 2.29, 7 * 1.22 -> 8.53).
double cut2(double x);
// The same, multiplied by 0.01 in place of the division.
double cut2Mul(double x);

// Whole part, a point and two digits of hundredths, halves upward, a carry
// of 100 hundredths into the whole part: 0 -> "0.00", 12.3 -> "12.30",
// 4.999 -> "5.00". A negative value is written as its magnitude with a
// minus sign (-0.5 -> "-0.50"; one that rounds to 0.00 gives "0.00").
// A whole part too large for fixed notation (1e14 and up) gives the plain
// number text alone: 4.76e199 -> "4.76e+199". Not finite -> "—".
std::string formatTwoDecimals(double x);

// A text reads as a number when it is a decimal number text: an optional
// sign, digits with at most one point and at least one digit, and an
// optional exponent ("12", "12.", ".5", "-10", "1e+15"). Nothing else is
// allowed around it; "", ".", "—", "inf" and "nan" are not numbers.
std::optional<double> readNumber(const std::string& text);

}  // namespace app
