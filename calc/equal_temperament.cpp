#include "equal_temperament.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "exceptions.h"
#include "extended.h"
#include "natural_number.h"
#include "number_text.h"

namespace grifograf {
namespace {

int compare(Natural a, Natural b) {
    while (!a.empty() && a.back() == 0) {
        a.pop_back();
    }
    while (!b.empty() && b.back() == 0) {
        b.pop_back();
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

Natural naturalOf(uint64_t value) {
    return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

// Compares m^steps with ratio, exactly: m and ratio are positive doubles,
// each an odd integer times a power of two.
int comparePower(double m, int steps, double ratio) {
    int mExponent = 0;
    const auto mInteger = static_cast<uint64_t>(std::ldexp(std::frexp(m, &mExponent), 53));
    mExponent -= 53;
    int rExponent = 0;
    const auto rInteger = static_cast<uint64_t>(std::ldexp(std::frexp(ratio, &rExponent), 53));
    rExponent -= 53;
    // A midpoint of two floats has at most 25 significant bits.
    const int zeros = std::countr_zero(mInteger);
    const auto factor = static_cast<uint32_t>(mInteger >> zeros);
    mExponent += zeros;

    Natural power{1};
    for (int i = 0; i < steps; ++i) {
        multiplyBy(power, factor);
    }
    Natural r = naturalOf(rInteger);
    const int64_t shift = int64_t{steps} * mExponent - rExponent;
    if (shift >= 0) {
        shiftLeft(power, shift);
    } else {
        shiftLeft(r, -shift);
    }
    return compare(power, r);
}

}  // namespace

float equalTemperamentCoefficient(int steps, double ratio) {
    if (steps < MinTemperamentSteps || steps > MaxTemperamentSteps) {
        throw ETemperamentError("The number of steps must be a whole number from " +
                                IntToStr(MinTemperamentSteps) + " to " +
                                IntToStr(MaxTemperamentSteps));
    }
    if (!(ratio > 1 && ratio <= MaxTemperamentRatio)) {
        throw ETemperamentError("The interval must be a ratio above 1 and at most " +
                                IntToStr(static_cast<int32_t>(MaxTemperamentRatio)));
    }
    // The double root is within an ulp or two of the exact one, so the nearest
    // float is the rounded guess or a close neighbour: the midpoints between
    // neighbours, compared exactly with the root, decide.
    const auto odd = [](float f) { return (bitCast<uint32_t>(f) & 1) != 0; };
    // The sign of midpoint - root, from midpoint^steps - ratio.
    const auto side = [&](float low, float high) {
        return comparePower((double{low} + double{high}) / 2, steps, ratio);
    };
    float nearest = static_cast<float>(std::pow(ratio, 1.0 / steps));
    while (true) {
        const float lower = std::nextafter(nearest, 0.0f);
        const int s = side(lower, nearest);
        if (s > 0 || (s == 0 && odd(nearest))) {
            nearest = lower;  // the root lies below the midpoint, or on it with `lower` even
            continue;
        }
        break;
    }
    while (true) {
        const float higher = std::nextafter(nearest, INFINITY);
        const int s = side(nearest, higher);
        if (s < 0 || (s == 0 && odd(nearest))) {
            nearest = higher;
            continue;
        }
        break;
    }
    if (nearest <= 1.0f) {
        throw ETemperamentError("The steps are too small to tell from 1 in single precision");
    }
    return nearest;
}

std::string coefficientText(float K, std::string_view decimalSeparator) {
    char buffer[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double{K});
        std::string text = buffer;
        // A whole coefficient of more digits than asked for comes with an
        // exponent ("1e+01"); with more digits it is written out ("10").
        if (text.find('e') != std::string::npos && digits < 17) {
            continue;
        }
        // The C library writes the point of the program's locale (the
        // window's is the user's: "," or "٫" as well as "."): whatever stands
        // between the whole digits and the decimals is the point.
        constexpr const char* Digits = "0123456789";
        if (const auto point = text.find_first_not_of(Digits, text[0] == '-' ? 1 : 0);
            point != std::string::npos) {
            const auto decimals = text.find_first_of(Digits, point);
            text.replace(point, decimals - point, decimalSeparator);
        }
        if (toSingle(StrToFloat(text, decimalSeparator)) == K || digits == 17) {
            return text;
        }
    }
}

double largestDeviationCents(float K, int steps, double ratio, int frets) {
    const double exactStep = std::pow(ratio, 1.0 / steps);
    return std::abs(frets * 1200 * std::log2(double{K} / exactStep));
}

}  // namespace grifograf
