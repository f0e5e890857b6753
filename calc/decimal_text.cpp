#include "decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace grifograf {

namespace detail {

namespace {

// The digits and decimal exponent of `value` rounded to `digits` significant
// digits by printf (exact, ties to even): value ≈ d.ddd × 10^exponent.
struct Rounded {
    std::string digits;
    int exponent = 0;
};

Rounded roundedTo(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    const std::string_view text(buffer);
    const size_t e = text.find('e');
    Rounded rounded;
    for (const char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            rounded.digits += c;
        }
    }
    rounded.exponent = std::atoi(buffer + e + 1);
    return rounded;
}

// One unit more or less in the last digit.
Rounded stepped(Rounded rounded, int step) {
    std::string& d = rounded.digits;
    if (step > 0) {
        size_t i = d.size();
        while (i > 0 && d[i - 1] == '9') {
            d[--i] = '0';
        }
        if (i == 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++rounded.exponent;
        } else {
            ++d[i - 1];
        }
    } else {
        size_t i = d.size();
        while (i > 0 && d[i - 1] == '0') {
            d[--i] = '9';
        }
        if (i == 0) {
            return {};
        }
        --d[i - 1];
        if (d.front() == '0') {
            if (d.size() == 1) {
                return {};
            }
            d.erase(d.begin());
            d.push_back('9');
            --rounded.exponent;
        }
    }
    return rounded;
}

template <typename Number>
Number readBack(const Rounded& rounded) {
    const std::string text =
        rounded.digits + "e" +
        std::to_string(rounded.exponent - static_cast<int>(rounded.digits.size()) + 1);
    if constexpr (sizeof(Number) == sizeof(float)) {
        return std::strtof(text.c_str(), nullptr);
    } else {
        return std::strtod(text.c_str(), nullptr);
    }
}

// `exact` is the value itself: a whole number too long for its shortest
// digits is written with all of its own, as std::to_chars does.
std::string layout(bool negative, Rounded rounded, double exact) {
    std::string& d = rounded.digits;
    while (d.size() > 1 && d.back() == '0') {
        d.pop_back();
    }
    const int x = rounded.exponent;
    const int count = static_cast<int>(d.size());
    std::string scientific = d.substr(0, 1);
    if (count > 1) {
        scientific += "." + d.substr(1);
    }
    const int magnitude = std::abs(x);
    scientific +=
        std::string(x < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    std::string fixed;
    if (x >= count - 1) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", exact);
        fixed = whole;
    } else if (x >= 0) {
        fixed =
            d.substr(0, static_cast<size_t>(x + 1)) + "." + d.substr(static_cast<size_t>(x + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-x - 1), '0') + d;
    }
    return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

template <typename Number>
std::string shortest(Number value, int maxDigits) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        return negative ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return negative ? "-inf" : "inf";
    }
    if (value == 0) {
        return negative ? "-0" : "0";
    }
    const Number magnitude = std::fabs(value);
    for (int digits = 1; digits < maxDigits; ++digits) {
        // The nearest digits first; at a power of two, whose gap below is
        // half the gap above, a neighbour can read back where they do not.
        const Rounded nearest = roundedTo(magnitude, digits);
        if (readBack<Number>(nearest) == magnitude) {
            return layout(negative, nearest, magnitude);
        }
        for (const int step : {1, -1}) {
            const Rounded other = stepped(nearest, step);
            if (!other.digits.empty() && other.digits.size() == nearest.digits.size() &&
                readBack<Number>(other) == magnitude) {
                return layout(negative, other, magnitude);
            }
        }
    }
    return layout(negative, roundedTo(magnitude, maxDigits), magnitude);
}

}  // namespace

std::string shortestDecimalPortable(double value) {
    return shortest(value, 17);
}

std::string shortestDecimalPortable(float value) {
    return shortest(value, 9);
}

std::string fixedDecimalPortable(double value, int decimals) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return std::signbit(value) ? "-inf" : "inf";
    }
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    text.pop_back();
    return text;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

namespace {
template <typename Number, typename... Format>
std::string viaToChars(Number value, Format... format) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, format...).ptr;
    return std::string(buffer, end);
}
}  // namespace

std::string shortestDecimal(double value) {
    return viaToChars(value);
}
std::string shortestDecimal(float value) {
    return viaToChars(value);
}
std::string fixedDecimal(double value, int decimals) {
    return viaToChars(value, std::chars_format::fixed, decimals);
}

#else

std::string shortestDecimal(double value) {
    return detail::shortestDecimalPortable(value);
}
std::string shortestDecimal(float value) {
    return detail::shortestDecimalPortable(value);
}
std::string fixedDecimal(double value, int decimals) {
    return detail::fixedDecimalPortable(value, decimals);
}

#endif

}  // namespace grifograf
