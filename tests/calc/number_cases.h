#pragma once
// Seeded number texts where reading is hard, the same on every platform and
// compiler (raw std::mt19937_64 output only, each draw a statement of its own):
//  - the exact decimal midpoint between two adjacent floats, and texts a
//    digit away from it: a reading rounded once too often lands on the
//    other float;
//  - tiny negative scale lengths, where 350 + M + 100 falls just below 450;
//  - texts near the largest extended value, 1.18973149535723176502e4932;
//  - ordinary texts: defaults, long digit strings, exponents up to 500,
//    blanks, signs, and texts that are not numbers at all.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace grifograf::testing {

class NumberTextSource {
public:
    NumberTextSource(uint64_t seed, std::string_view separator)
        : random_(seed), separator_(separator) {}

    uint64_t below(uint64_t n) { return random_() % n; }

    enum Kind { SingleEdge, TinyNegative, NearExtendedMax, Ordinary, KindCount };

    std::string text(Kind kind) {
        switch (kind) {
            case SingleEdge:
                return singleEdge();
            case TinyNegative:
                return tinyNegative();
            case NearExtendedMax:
                return nearExtendedMax();
            default:
                return ordinary();
        }
    }
    std::string any() { return text(static_cast<Kind>(below(KindCount))); }

    std::string digits(size_t count) {
        std::string s;
        for (size_t i = 0; i < count; ++i) {
            s += static_cast<char>('0' + below(10));
        }
        return s;
    }

    // The midpoint between the float m * 2^e and the next, written exactly
    // (up to 39 digits), or cut, nudged or lengthened by a digit.
    std::string singleEdge() {
        const uint64_t m = (uint64_t{1} << 23) + below(uint64_t{1} << 23);
        const int e = static_cast<int>(below(64)) - 43;  // the midpoint is (2m + 1) 2^(e - 1)
        using u128 = unsigned __int128;
        std::string exact;
        size_t fractionDigits = 0;
        if (e >= 1) {
            exact = decimal(u128{2 * m + 1} << (e - 1));
        } else {
            u128 n = 2 * m + 1;
            for (int i = 0; i < 1 - e; ++i) {
                n *= 5;
            }
            exact = decimal(n);
            fractionDigits = static_cast<size_t>(1 - e);
            if (exact.size() <= fractionDigits) {
                exact.insert(0, fractionDigits + 1 - exact.size(), '0');
            }
        }
        switch (below(5)) {
            case 0:  // cut after 9 to 20 significant digits
                if (exact.size() > 9) {
                    const size_t keep = 9 + below(12);
                    if (keep < exact.size() - fractionDigits) {
                        break;  // would cut the integer part
                    }
                    if (keep < exact.size()) {
                        fractionDigits -= exact.size() - keep;
                        exact.resize(keep);
                    }
                }
                break;
            case 1:  // a little above
                exact += "0000000001";
                fractionDigits += 10;
                break;
            case 2:  // a little below
                if (exact.back() > '0') {
                    --exact.back();
                    exact += "9999999999";
                    fractionDigits += 10;
                }
                break;
            default:
                break;
        }
        std::string text = exact.substr(0, exact.size() - fractionDigits);
        if (fractionDigits > 0) {
            text += separator_;
            text += exact.substr(exact.size() - fractionDigits);
        }
        return text;
    }

    std::string tinyNegative() {
        const std::string first = digits(1);
        const std::string rest = digits(below(12));
        return "-" + first + separator_ + rest + "E-" + std::to_string(17 + below(16));
    }

    std::string nearExtendedMax() {
        static const std::string max = "118973149535723176502126385303";
        std::string mantissa = max.substr(0, 5 + below(25));
        const size_t changes = below(3);
        for (size_t i = 0; i < changes; ++i) {
            const size_t at = 1 + below(mantissa.size() - 1);
            mantissa[at] = static_cast<char>('0' + below(10));
        }
        if (below(4) == 0) {
            // All digits before the separator: the digits alone come near
            // the range's end.
            return mantissa + std::string(4932 + 1 - mantissa.size(), '0') +
                   (below(2) == 0 ? "" : separator_ + digits(3));
        }
        return mantissa.substr(0, 1) + separator_ + mantissa.substr(1) + "E" +
               std::to_string(4931 + below(3));
    }

    std::string ordinary() {
        switch (below(8)) {
            case 0:
                return below(2) == 0 ? "647" + separator_ + "7" : "1" + separator_ + "05946";
            case 1: {  // not a number, or nearly one
                static const char alphabet[] = "0123456789,.eE+- x";
                std::string s;
                const size_t n = 1 + below(10);
                for (size_t i = 0; i < n; ++i) {
                    s += alphabet[below(sizeof alphabet - 1)];
                }
                return s;
            }
            case 2: {  // long digit strings
                std::string s = digits(1 + below(60));
                s += separator_;
                s += digits(below(60));
                return s;
            }
            case 3: {  // exponents near 500, and ones that take digits after it
                std::string s = digits(1 + below(3));
                s += below(2) == 0 ? "E-" : "E";
                s += std::to_string(400 + below(200));
                s += below(4) == 0 ? digits(1) : "";
                return s;
            }
            default: {
                std::string s = below(8) == 0 ? " " : "";
                s += below(4) == 0 ? "-" : below(8) == 0 ? "+" : "";
                s += digits(1 + below(5));
                s += separator_;
                s += digits(below(8));
                if (below(3) == 0) {
                    s += below(2) == 0 ? "e" : "E";
                    s += std::to_string(static_cast<int>(below(81)) - 40);
                }
                return s;
            }
        }
    }

    static std::string decimal(unsigned __int128 v) {
        std::string s;
        do {
            s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
            v /= 10;
        } while (v != 0);
        return s;
    }

private:
    std::mt19937_64 random_;
    std::string separator_;
};

}  // namespace grifograf::testing
