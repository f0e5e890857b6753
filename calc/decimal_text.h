#pragma once
// Plain decimal texts of floating-point values, "." as the point, the same on
// every platform: what std::to_chars writes, for the standard libraries that
// lack its floating-point forms (emscripten's libc++ among them).

#include <string>

namespace grifograf {

// The shortest text that reads back to the same value, in the fixed or the
// scientific form ("1e-04", "1.5e+21"), whichever is shorter, the fixed form
// on a tie: std::to_chars(first, last, value).
std::string shortestDecimal(double value);
std::string shortestDecimal(float value);

// `decimals` digits after the point, correctly rounded (ties to even on the
// exact value): std::to_chars(first, last, value, std::chars_format::fixed,
// decimals).
std::string fixedDecimal(double value, int decimals);

namespace detail {
// The portable forms, built from printf and strtod on every platform so that
// the native tests can hold them to std::to_chars.
std::string shortestDecimalPortable(double value);
std::string shortestDecimalPortable(float value);
std::string fixedDecimalPortable(double value, int decimals);
}  // namespace detail

}  // namespace grifograf
