#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "exceptions.h"

namespace grifograf {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void rejectFloat(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// 10^n in extended precision, by repeated squaring; infinity beyond the range.
long double powerOfTen(uint64_t n) {
    long double result = 1.0L;
    long double square = 10.0L;
    while (n != 0) {
        if (n & 1U) {
            result *= square;
        }
        n >>= 1U;
        if (n != 0) {
            square *= square;
        }
        if (std::isinf(result)) {
            break;
        }
    }
    return result;
}

}  // namespace

long double StrToFloat(std::string_view text, std::string_view decimalSeparator) {
    size_t i = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == ' ') {
            ++i;
        }
    };

    skipBlanks();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // All digits, those after the separator included, form one integer,
    // accumulated in extended precision with each step rounded.
    long double digits = 0.0L;
    bool hasMantissa = false;
    int64_t fractionDigits = 0;
    while (i < n && isDigit(text[i])) {
        digits = digits * 10.0L + static_cast<long double>(text[i] - '0');
        hasMantissa = true;
        ++i;
    }
    if (!decimalSeparator.empty() && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
        i += decimalSeparator.size();
        hasMantissa = true;
        while (i < n && isDigit(text[i])) {
            digits = digits * 10.0L + static_cast<long double>(text[i] - '0');
            ++fractionDigits;
            ++i;
        }
    }
    if (!hasMantissa) {
        rejectFloat(text);
    }

    // The exponent takes digits only while it is below 500; a digit left over
    // makes the text invalid, since only blanks may follow.
    int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < n && isDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    skipBlanks();
    if (i != n) {
        rejectFloat(text);
    }

    long double value = digits;
    if (value != 0.0L) {
        const int64_t power = exponent - fractionDigits;
        const long double scale = powerOfTen(static_cast<uint64_t>(std::llabs(power)));
        value = power >= 0 ? value * scale : value / scale;
    }
    if (!std::isfinite(value)) {
        rejectFloat(text);
    }
    return negative ? -value : value;
}

float toSingle(long double value) {
    const auto single = static_cast<float>(value);
    if (std::isinf(single) && !std::isinf(value)) {
        throw EOverflow();
    }
    return single;
}

int32_t StrToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t first = i;
    int64_t magnitude = 0;
    while (i < text.size() && isDigit(text[i]) && magnitude <= 0x80000000LL) {
        magnitude = magnitude * 10 + (text[i] - '0');
        ++i;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (i == first || i != text.size() || value < INT32_MIN || value > INT32_MAX) {
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
    return static_cast<int32_t>(value);
}

std::string IntToStr(int32_t value) {
    return std::to_string(value);
}

std::string FloatToStrF(long double x, FloatFormat /*format*/, int precision, int digits,
                        std::string_view decimalSeparator) {
    const std::string zero =
        digits > 0 ? "0" + std::string(decimalSeparator) + std::string(digits, '0') : "0";
    if (std::isnan(x)) {
        return "NAN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-INF" : "INF";
    }
    if (x == 0) {
        return zero;
    }
    const bool negative = x < 0;

    // 18 significant digits, correctly rounded: |x| = 0.d1..d18 x 10^E.
    // Every float and double converts exactly through the (much faster)
    // double path; only a wider value needs the long double one.
    char buffer[48];
    const long double magnitude = std::fabs(x);
    const auto narrow = static_cast<double>(magnitude);
    const auto written = static_cast<long double>(narrow) == magnitude
                             ? std::to_chars(buffer, buffer + sizeof buffer, narrow,
                                             std::chars_format::scientific, 17)
                             : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                             std::chars_format::scientific, 17);
    *written.ptr = '\0';
    // The digits live in small arrays: a distance is written for every fret.
    char significant[20];
    int count = 0;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (isDigit(*p)) {
            significant[count++] = *p;
        }
    }
    int E = std::atoi(p + 1) + 1;

    // Keep k digits; the next digit decides, so halves go away from zero.
    const int k = std::min(precision, E + digits);
    if (k < 0) {
        return zero;
    }
    int keptCount = std::min(k, count);
    if (k < count && significant[k] >= '5') {
        int j = k - 1;
        for (; j >= 0 && significant[j] == '9'; --j) {
            significant[j] = '0';
        }
        if (j >= 0) {
            ++significant[j];
        } else {
            significant[0] = '1';
            keptCount = 1;
            ++E;
        }
    }
    while (keptCount > 0 && significant[keptCount - 1] == '0') {
        --keptCount;
    }
    if (keptCount == 0) {
        return zero;
    }
    const std::string_view kept(significant, static_cast<size_t>(keptCount));

    std::string text = negative ? "-" : "";
    if (E > precision) {
        text += kept[0];
        if (kept.size() > 1) {
            text += decimalSeparator;
            text.append(kept.substr(1));
        }
        text += 'E';
        text += std::to_string(E - 1);
        return text;
    }
    // Digit at position q counts from the first significant one; positions
    // before it or beyond the kept digits read as "0".
    auto digitAt = [&](int q) {
        return q >= 0 && q < static_cast<int>(kept.size()) ? kept[static_cast<size_t>(q)] : '0';
    };
    if (E <= 0) {
        text += '0';
    }
    for (int q = 0; q < E; ++q) {
        text += digitAt(q);
    }
    if (digits > 0) {
        text += decimalSeparator;
        for (int q = E; q < E + digits; ++q) {
            text += digitAt(q);
        }
    }
    return text;
}

}  // namespace grifograf
