// Any 32-bit pattern: FloatToStrF(x, ffFixed, 4, 1) gives one of its forms,
// and reading a number back lands within half a unit of its last digit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    float x;
    std::memcpy(&x, data, sizeof x);
    const std::string text = grifograf::FloatToStrF(x, 4, 1, ",");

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
    // Four significant digits at most, or one decimal below 999.95: the text
    // read back lies within half a unit of the last digit of x.
    const grifograf::Extended back = grifograf::StrToFloat(text, ",");
    const double magnitude = std::fabs(static_cast<double>(x));
    double unit = 0.1;
    if (magnitude >= 999.95) {
        unit = std::pow(10.0, std::floor(std::log10(magnitude)) - 3);
    }
    const grifograf::Extended error = back - grifograf::Extended(x);
    const grifograf::Extended bound = unit / 2 * (1 + 1e-12);
    if (error > bound || -error > bound) {
        std::abort();
    }
    if (isFixed && std::fabs(x) >= 9999.5f) {
        std::abort();
    }
    return 0;
}
