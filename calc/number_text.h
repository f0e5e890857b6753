#pragma once
// Conversions between numbers and the texts the user types and reads.
// Texts are UTF-8; the decimal separator is one character, also given as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace grifograf {

static_assert(__LDBL_MANT_DIG__ == 64,
              "long double must be the x87 extended format with a 64-bit significand");

// Reads a decimal number: blanks, an optional sign, digits with an optional
// separator, an optional exponent, blanks. Raises EConvertError
// "'<text>' is not a valid floating point value" for any other text and for a
// value beyond the extended range.
long double StrToFloat(std::string_view text, std::string_view decimalSeparator);

// Rounds to single precision; a value beyond the single range raises EOverflow.
float toSingle(long double value);

// Reads a decimal integer that fits 32 bits, with optional leading blanks and
// sign; anything else raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// Decimal digits with a leading "-" when negative, no grouping.
std::string IntToStr(int32_t value);

enum class FloatFormat { ffFixed };

// Writes x with `precision` significant digits and `digits` decimals, switching
// to the scientific form once the integer part needs more than `precision`
// digits. Halves round away from zero; "NAN", "INF" and "-INF" for the
// non-finite values. 1 <= precision <= 18, 0 <= digits <= 18.
std::string FloatToStrF(long double x, FloatFormat format, int precision, int digits,
                        std::string_view decimalSeparator);

}  // namespace grifograf
