#pragma once
// The number texts as the program computed them on the x87's long double
// (before Extended): the reference Extended must match bit for bit on x86-64.
// Only where long double is the x87 format.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "extended.h"

static_assert(__LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384,
              "the x87 reference needs long double in the x87 extended format");

namespace grifograf::x87 {

inline long double toLongDouble(Extended x) {
    long double value = 0;
    const uint64_t significand = x.significand();
    const uint16_t signExponent = x.signExponent();
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signExponent, 2);
    return value;
}

inline Extended fromLongDouble(long double value) {
    uint64_t significand = 0;
    uint16_t signExponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return Extended::fromBits(signExponent, significand);
}

// Raises the same EConvertError as StrToFloat.
long double StrToFloat(std::string_view text, std::string_view decimalSeparator);
std::string FloatToStrF(long double x, int precision, int digits,
                        std::string_view decimalSeparator);

}  // namespace grifograf::x87
