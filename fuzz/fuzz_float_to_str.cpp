// Any 32-bit pattern: FloatToStrF(x, ffFixed, 4, 1) gives one of its forms,
// and reading a number back lands within half a unit of its last digit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "number_text.h"

using grifograf::FloatFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    float x;
    std::memcpy(&x, data, sizeof x);
    const std::string text = grifograf::FloatToStrF(x, FloatFormat::ffFixed, 4, 1, ",");

    if (std::isnan(x)) {
        return text == "NAN" ? 0 : (std::abort(), 0);
    }
    if (std::isinf(x)) {
        return text == (x < 0 ? "-INF" : "INF") ? 0 : (std::abort(), 0);
    }
    static const std::regex fixed("-?(0|[1-9][0-9]{0,3}),[0-9]");
    static const std::regex scientific("-?[1-9](,[0-9]{0,2}[1-9])?E[1-9][0-9]*");
    const bool isFixed = std::regex_match(text, fixed);
    if (!isFixed && !std::regex_match(text, scientific)) {
        std::abort();
    }
    // Four significant digits at most, or one decimal below 999.95.
    const long double back = grifograf::StrToFloat(text, ",");
    const long double magnitude = std::fabs(static_cast<long double>(x));
    long double unit = 0.1L;
    if (magnitude >= 999.95L) {
        unit = std::pow(10.0L, std::floor(std::log10(magnitude)) - 3);
    }
    if (std::fabs(back - x) > unit / 2 * (1 + 1e-12L)) {
        std::abort();
    }
    if (isFixed && std::fabs(x) >= 9999.5L) {
        std::abort();
    }
    return 0;
}
