#pragma once
// Conversions between numbers and the texts the user types and reads.
// Texts are UTF-8; the decimal separator is one character, also given as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "extended.h"

namespace grifograf {

// Reads a decimal number: blanks, an optional sign, digits with an optional
// separator, an optional exponent, blanks. Raises EConvertError
// "'<text>' is not a valid floating point value" for any other text and for a
// value beyond the extended range. Each step is one rounded extended-precision
// operation: the digits accumulate as an integer, then one multiplication or
// division by a power of ten made by repeated squaring.
Extended StrToFloat(std::string_view text, std::string_view decimalSeparator);

// Rounds to single precision; a value beyond the single range raises EOverflow.
float toSingle(Extended value);

// A setting's value as the user would type it: the shortest text that
// std::from_chars reads back as the same double, with the decimal separator in
// place of '.'.
std::string settingText(double value, std::string_view decimalSeparator);

// Reads a decimal integer that fits 32 bits, with optional leading blanks and
// sign; anything else raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// Decimal digits with a leading "-" when negative, no grouping.
std::string IntToStr(int32_t value);

// Writes x with `precision` significant digits and `digits` decimals, switching
// to the scientific form once the integer part needs more than `precision`
// digits. The digits kept are cut from x's 18 significant digits (correctly
// rounded, ties to even), halves of those rounding away from zero; "NAN",
// "INF" and "-INF" for the non-finite values. 1 <= precision <= 18,
// 0 <= digits <= 18.
std::string FloatToStrF(Extended x, int precision, int digits, std::string_view decimalSeparator);

}  // namespace grifograf
