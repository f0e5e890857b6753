/*
 * Checks the three decimal formatters, first against known texts and then, where libstdc++
 * supplies floating-point std::to_chars, against its output for 50000 pseudo-random doubles and
 * their float conversions.
 */
#include "decimal_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace grifograf {
namespace {

TEST(DecimalText, WritesTheKnownTexts) {
    EXPECT_EQ(shortestText(647.7f), "647.7");
    EXPECT_EQ(shortestText(1.05946f), "1.05946");
    EXPECT_EQ(shortestText(10000.0), "10000");
    EXPECT_EQ(shortestText(0.30000000000000004), "0.30000000000000004");
    EXPECT_EQ(shortestText(1e39), "1e+39");
    EXPECT_EQ(shortestText(-2.5e-7), "-2.5e-07");
    EXPECT_EQ(shortestText(0.0), "0");
    EXPECT_EQ(shortestText(-0.0), "-0");
    EXPECT_EQ(shortestFixedText(36.35125732421875), "36.35125732421875");
    EXPECT_EQ(shortestFixedText(1e-7), "0.0000001");
    EXPECT_EQ(shortestFixedText(-21.5), "-21.5");
    EXPECT_EQ(shortestFixedText(100.0), "100");
    EXPECT_EQ(fixedDecimalsText(323.845, 2), "323.85");
    EXPECT_EQ(fixedDecimalsText(0.125, 2), "0.12");  // exactly half: to even
    // A negative value that rounds to zero keeps its minus sign.
    EXPECT_EQ(fixedDecimalsText(-0.0001, 3), "-0.000");
    EXPECT_EQ(fixedDecimalsText(12.75, 0), "13");
}

#if defined(__GLIBCXX__)
// The texts are std::to_chars's own, where the library has it.
std::string toChars(double value, std::chars_format format) {
    // 400 characters hold the longest fixed text of any finite double, about 343.
    char text[400];
    return std::string(text, std::to_chars(text, text + sizeof text, value, format).ptr);
}

TEST(DecimalText, IsToCharsOwnForRandomValues) {
    // A fixed seed makes every run test the same values.
    std::mt19937_64 random(17);
    for (int k = 0; k < 50000; ++k) {
        double value = 0;
        // Raw bit patterns reach subnormals, huge exponents and negatives; infinities and NaNs are
        // skipped.
        if (k % 2 == 0) {
            uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) {
                continue;
            }
        } else {
            // Integers over a power of two up to 2^19 are exact binary fractions with decimal
            // ties, e.g. k = 3 gives 5/8 = 0.625, halfway at two decimals.
            value = static_cast<double>(random() % 20000000) / static_cast<double>(1 << (k % 20));
        }
        char text[400];
        ASSERT_EQ(shortestText(value),
                  std::string(text, std::to_chars(text, text + sizeof text, value).ptr))
            << value;
        // A large double overflows to an infinite float, which is not compared.
        const float single = static_cast<float>(value);
        if (std::isfinite(single)) {
            ASSERT_EQ(shortestText(single),
                      std::string(text, std::to_chars(text, text + sizeof text, single).ptr));
        }
        {
            ASSERT_EQ(shortestFixedText(value), toChars(value, std::chars_format::fixed)) << value;
            for (int decimals : {0, 1, 2, 3, 4}) {
                ASSERT_EQ(fixedDecimalsText(value, decimals),
                          std::string(text, std::to_chars(text, text + sizeof text, value,
                                                          std::chars_format::fixed, decimals)
                                                .ptr));
            }
        }
    }
}
#endif

}  // namespace
}  // namespace grifograf
