/*
 * Converts floating values to decimal text regardless of the process locale. Where the library has
 * floating std::to_chars, the public functions forward to it. Otherwise the portable versions
 * first try 1, 2, 3… significant digits with snprintf until the text reads back exactly. They do
 * this under a temporary thread "C" locale, then split the text into digits and exponent. They
 * return whichever of the fixed and scientific forms is shorter. Fixed-decimal text uses %.*f
 * under the same locale.
 */
#include "decimal_text.h"

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace grifograf {

namespace {

// The "C" locale for this thread while a number is written or read.
class CLocale {
public:
    // Switches this thread to the "C" locale and restores the previous one on destruction, so
    // snprintf and strtod always use '.'. Deleted copies keep the restore to one.
    CLocale() : previous_(uselocale(cLocale())) {}
    ~CLocale() { uselocale(previous_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t cLocale() {
        // Created once on first use and kept for the whole run; function-local static
        // initialization is thread-safe.
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return locale;
    }
    locale_t previous_;
};

// A value's shortest decimal digits: value = 0.d1d2d3... × 10^(exponent + 1),
// that is d1.d2d3... × 10^exponent.
struct Digits {
    bool negative = false;
    std::string digits;  // no leading zero, except "0" itself
    int exponent = 0;
};

template <typename Number>
Number readBack(const char* text);
template <>
double readBack<double>(const char* text) {
    return std::strtod(text, nullptr);
}
template <>
float readBack<float>(const char* text) {
    return std::strtof(text, nullptr);
}

// The fewest significant digits, correctly rounded, that read back to the value.
template <typename Number>
Digits shortestDigits(Number value, int mostDigits) {
    const CLocale c;
    char text[64];
    // Stops at mostDigits, 17 for double and 9 for float, counts that round-trip any value. For
    // example, 0.1 stops at count 1 with "1e-01".
    for (int count = 1;; ++count) {
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
        // Reading back at Number's own precision matters: strtof rounds to float, so a float
        // passes with fewer digits than a double comparison would allow.
        if (count >= mostDigits || readBack<Number>(text) == value) {
            break;
        }
    }
    Digits d;
    const char* p = text;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // For example, "-1.25e+02" yields negative, digits "125", and exponent 2.
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits += *p;
        }
    }
    d.exponent = std::atoi(p + 1);
    // Trailing zeros add nothing ("1.0e+02" cannot be shortest, but "0e+00" is).
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

// The fixed form of the shortest digits; where they would need zeros added
// before the point, the value is a whole number and is written exactly, as
// std::to_chars writes it ("3544089755670310551552", not "...600000"): the
// same length.
std::string fixedForm(const Digits& d, double value) {
    std::string text = d.negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    // Digits "35" with exponent 3 are a whole number needing padding zeros, so %.0f writes "3500"
    // exactly, including any sign.
    if (d.exponent + 1 > count) {
        const CLocale c;
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.0f", value);
        return exact;
    }
    // 0.0125 has digits "125" and exponent -2, giving "0." plus one zero plus "125".
    if (d.exponent < 0) {
        text += "0.";
        text.append(static_cast<size_t>(-d.exponent - 1), '0');
        text += d.digits;
    } else if (d.exponent + 1 == count) {
        text += d.digits;
    } else {
        // Digits "125" with exponent 0 split after one digit into "1.25".
        text += d.digits.substr(0, static_cast<size_t>(d.exponent) + 1);
        text += '.';
        text += d.digits.substr(static_cast<size_t>(d.exponent) + 1);
    }
    return text;
}

// At least two exponent digits: digits "125" with exponent -5 give "1.25e-05".
std::string scientificForm(const Digits& d) {
    std::string text = d.negative ? "-" : "";
    text += d.digits.front();
    if (d.digits.size() > 1) {
        text += '.';
        text += d.digits.substr(1);
    }
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    text += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

template <typename Number>
std::string shortest(Number value, int mostDigits) {
    if (value != value) {
        return "nan";
    }
    // For infinities value - value is NaN, which is unequal to 0; for finite values it is 0.
    if (value - value != 0) {
        return value < 0 ? "-inf" : "inf";
    }
    const Digits d = shortestDigits(value, mostDigits);
    std::string fixed = fixedForm(d, static_cast<double>(value));
    std::string scientific = scientificForm(d);
    // A tie keeps fixed. 100 gives "100" over "1e+02", while 0.00001 gives "1e-05" over "0.00001".
    return scientific.size() < fixed.size() ? scientific : fixed;
}

}  // namespace

namespace portable {

std::string shortestText(double value) {
    return shortest(value, 17);
}

std::string shortestText(float value) {
    return shortest(value, 9);
}

std::string shortestFixedText(double value) {
    if (value != value || value - value != 0) {
        return shortestText(value);
    }
    // Always the fixed form, even where the scientific one is shorter.
    return fixedForm(shortestDigits(value, 17), value);
}

std::string fixedDecimalsText(double value, int decimals) {
    const CLocale c;
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
namespace {

template <typename... Format>
std::string toChars(double value, Format... format) {
    char text[400];
    // to_chars returns the end of what it wrote; with no format arguments it picks the shortest
    // round-trip form.
    return std::string(text, std::to_chars(text, text + sizeof text, value, format...).ptr);
}

}  // namespace

std::string shortestText(double value) {
    return toChars(value);
}

std::string shortestText(float value) {
    // The float overload gives the float's own shortest digits, not those of the widened double.
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string shortestFixedText(double value) {
    return toChars(value, std::chars_format::fixed);
}

std::string fixedDecimalsText(double value, int decimals) {
    return toChars(value, std::chars_format::fixed, decimals);
}
#else
std::string shortestText(double value) {
    return portable::shortestText(value);
}

std::string shortestText(float value) {
    return portable::shortestText(value);
}

std::string shortestFixedText(double value) {
    return portable::shortestFixedText(value);
}

std::string fixedDecimalsText(double value, int decimals) {
    return portable::fixedDecimalsText(value, decimals);
}
#endif

}  // namespace grifograf
