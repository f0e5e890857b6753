#include "decimal_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace grifograf {
namespace {

// Texts std::to_chars writes, held on every platform (the WebAssembly build
// has no std::to_chars for floating point and uses the portable forms).
TEST(DecimalTextTest, WritesWhatToCharsWrites) {
    struct Case {
        double value;
        const char* shortest;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {43.0, "43"},
        {0.5, "0.5"},
        {100.0, "100"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {2348277170870504652800.0, "2348277170870504652800"},
        {0.0001, "1e-04"},
        {0.001, "0.001"},
        {0.00001, "1e-05"},
        {123456.0, "123456"},
        {1e15, "1e+15"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {10000.0, "10000"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {647.70001220703125, "647.7000122070312"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortestDecimal(c.value), c.shortest) << c.shortest;
    }
    EXPECT_EQ(shortestDecimal(647.7f), "647.7");
    EXPECT_EQ(shortestDecimal(1.05946f), "1.05946");
    EXPECT_EQ(shortestDecimal(1e-45f), "1e-45");
    EXPECT_EQ(fixedDecimal(0.125, 2), "0.12");  // the exact value's tie, to even
    EXPECT_EQ(fixedDecimal(0.375, 2), "0.38");
    EXPECT_EQ(fixedDecimal(2.675, 2), "2.67");  // 2.67499999…
    EXPECT_EQ(fixedDecimal(-0.0004, 3), "-0.000");
    EXPECT_EQ(fixedDecimal(36.350830078125, 3), "36.351");
    EXPECT_EQ(fixedDecimal(1e21, 1), "1000000000000000000000.0");
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

template <typename Number, typename... Format>
std::string toChars(Number value, Format... format) {
    char buffer[400];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, format...).ptr);
}

// Random bit patterns reach every exponent, subnormals and the powers of two
// (whose gap below is half the gap above) included.
TEST(DecimalTextTest, PortableFormsEqualToCharsOnSeededValues) {
    std::mt19937_64 random(20261217);
    std::vector<double> doubles;
    std::vector<float> floats;
    for (int i = 0; i < 20000; ++i) {
        doubles.push_back(std::bit_cast<double>(random()));
        floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
    }
    for (int e = -1074; e <= 1023; ++e) {
        doubles.push_back(std::ldexp(1.0, e));
    }
    for (int e = -149; e <= 127; ++e) {
        floats.push_back(std::ldexp(1.0f, e));
    }
    for (const double d : doubles) {
        if (!std::isnan(d)) {
            ASSERT_EQ(detail::shortestDecimalPortable(d), toChars(d)) << toChars(d);
        }
    }
    for (const float f : floats) {
        if (!std::isnan(f)) {
            ASSERT_EQ(detail::shortestDecimalPortable(f), toChars(f)) << toChars(f);
        }
    }
    std::uniform_real_distribution<double> lengths(-2000.0, 2000.0);
    for (int i = 0; i < 20000; ++i) {
        const double d = i % 2 ? lengths(random) : std::ldexp(static_cast<double>(i), -(i % 12));
        const int decimals = i % 7;
        ASSERT_EQ(detail::fixedDecimalPortable(d, decimals),
                  toChars(d, std::chars_format::fixed, decimals))
            << d;
    }
}

#endif

}  // namespace
}  // namespace grifograf
