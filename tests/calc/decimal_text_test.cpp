/*
 * Checks the program's decimal writers and the portable ones in the portable namespace, first
 * against fixed expected texts and then, where std::to_chars exists, against each other on random
 * values. Writers gathers one set's four functions so that a single loop runs the same
 * expectations on both sets.
 */
#include "decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace grifograf {
namespace {

// Plain function pointers, so each field's type picks one overload: shortestDouble and
// shortestFloat both take shortestText, with the double or the float version.
struct Writers {
    std::string (*shortestDouble)(double);
    std::string (*shortestFloat)(float);
    std::string (*shortestFixed)(double);
    std::string (*fixedDecimals)(double, int);
};

// Program binds the unqualified writers and CLibrary the portable ones; the pointer types settle
// which shortestText overload each field gets.
const Writers Program{shortestText, shortestText, shortestFixedText, fixedDecimalsText};
const Writers CLibrary{portable::shortestText, portable::shortestText, portable::shortestFixedText,
                       portable::fixedDecimalsText};

// Both ways of writing, the C++ library's where it has one and the C
// library's, give the known texts.
TEST(DecimalText, WritesTheKnownTexts) {
    for (const Writers& w : {Program, CLibrary}) {
        EXPECT_EQ(w.shortestFloat(647.7f), "647.7");
        EXPECT_EQ(w.shortestFloat(1.05946f), "1.05946");
        EXPECT_EQ(w.shortestDouble(10000.0), "10000");
        EXPECT_EQ(w.shortestDouble(0.30000000000000004), "0.30000000000000004");
        EXPECT_EQ(w.shortestDouble(1e39), "1e+39");
        EXPECT_EQ(w.shortestDouble(-2.5e-7), "-2.5e-07");
        EXPECT_EQ(w.shortestDouble(0.0), "0");
        EXPECT_EQ(w.shortestDouble(-0.0), "-0");
        EXPECT_EQ(w.shortestFixed(36.35125732421875), "36.35125732421875");
        EXPECT_EQ(w.shortestFixed(1e-7), "0.0000001");
        EXPECT_EQ(w.shortestFixed(-21.5), "-21.5");
        EXPECT_EQ(w.shortestFixed(100.0), "100");
        EXPECT_EQ(w.shortestFixed(-3.5440897556703106e+21), "-3544089755670310551552");
        EXPECT_EQ(w.fixedDecimals(323.845, 2), "323.85");
        // 0.125 is exact in binary, so this is a true tie, and it goes to the even digit 2.
        EXPECT_EQ(w.fixedDecimals(0.125, 2), "0.12");  // exactly half: to even
        // The sign stays even though the value rounds to zero at three decimals.
        EXPECT_EQ(w.fixedDecimals(-0.0001, 3), "-0.000");
        EXPECT_EQ(w.fixedDecimals(12.75, 0), "13");
    }
}

#if defined(__cpp_lib_to_chars)
// The C library's texts are std::to_chars's own, for values of every size.
TEST(DecimalText, TheCLibrarysTextsAreToCharsOwn) {
    std::mt19937_64 random(17);
    for (int k = 0; k < 50000; ++k) {
        double value = 0;
        // Even k: a random bit pattern, so every exponent and subnormal is reached, with
        // infinities and NaNs skipped. Odd k: an integer below 20000000 divided by 2^(k%20), an
        // exact value with a short binary fraction; for example, with k = 3, 12345 / 8 = 1543.125.
        if (k % 2 == 0) {
            const uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) {
                continue;
            }
        } else {
            value = static_cast<double>(random() % 20000000) / static_cast<double>(1 << (k % 20));
        }
        ASSERT_EQ(portable::shortestText(value), shortestText(value)) << value;
        // Narrowing can overflow to infinity, and those floats are not compared.
        const auto single = static_cast<float>(value);
        if (std::isfinite(single)) {
            ASSERT_EQ(portable::shortestText(single), shortestText(single)) << single;
        }
        ASSERT_EQ(portable::shortestFixedText(value), shortestFixedText(value)) << value;
        for (const int decimals : {0, 1, 2, 3, 4}) {
            ASSERT_EQ(portable::fixedDecimalsText(value, decimals),
                      fixedDecimalsText(value, decimals))
                << value;
        }
    }
}
#endif

}  // namespace
}  // namespace grifograf
