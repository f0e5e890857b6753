#pragma once
// Numbers as decimal texts, the same on every platform and in every locale:
// "." as the decimal point, correctly rounded, as std::to_chars writes them.
// Where the C++ library has no floating-point to_chars (the WebAssembly
// build), the same texts are made through the C library's exact printf and
// strtod in the "C" locale (`portable`, slower); a native test holds the two
// to each other and the WebAssembly stage compares the files they make.

#include <string>

namespace grifograf {

// The shortest text that reads back to the same value, in fixed or
// scientific form, whichever is shorter (fixed on a tie): "647.7", "1e+39".
std::string shortestText(double value);
std::string shortestText(float value);

// The shortest text in fixed form that reads back to the same double:
// "36.35125732421875", "0.0001", "-21.5", "100".
std::string shortestFixedText(double value);

// Fixed form with exactly `decimals` decimals, correctly rounded: "323.85".
std::string fixedDecimalsText(double value, int decimals);

namespace portable {
std::string shortestText(double value);
std::string shortestText(float value);
std::string shortestFixedText(double value);
std::string fixedDecimalsText(double value, int decimals);
}  // namespace portable

}  // namespace grifograf
