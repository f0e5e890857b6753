// The extended-precision rules on chosen values, the same on every platform.
#include "extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "extended_operands.h"

namespace grifograf {
namespace {

constexpr uint64_t I = Extended::IntegerBit;

constexpr Extended bits(uint16_t signExponent, uint64_t significand) {
    return Extended::fromBits(signExponent, significand);
}

constexpr bool same(Extended a, Extended b) {
    return a.signExponent() == b.signExponent() && a.significand() == b.significand();
}

// The conversions in are exact: the encodings are those of the x87.
static_assert(same(Extended(1), bits(0x3FFF, I)));
static_assert(same(Extended(-3), bits(0xC000, I | I >> 1)));
static_assert(same(Extended(0.5), bits(0x3FFE, I)));
static_assert(same(Extended(-0.0f), bits(0x8000, 0)));
static_assert(same(Extended(bitCast<float>(1U)), bits(0x3FFF - 149, I)));  // float subnormal
static_assert(same(Extended(INT64_MIN), bits(0xC03E, I)));
static_assert(same(Extended(UINT64_MAX), bits(0x403E, ~uint64_t{0})));
// A signalling NaN comes in quiet, its payload kept.
static_assert(same(Extended(bitCast<float>(0x7F800001U)), bits(0x7FFF, I | I >> 1 | 1ULL << 40)));
// The results usable in constant expressions.
static_assert(static_cast<float>(Extended(1) / Extended(4)) == 0.25f);

TEST(Extended, RoundsToNearestWithTiesToEven) {
    const Extended one = 1;
    const Extended halfUlp = bits(0x3FFF - 64, I);  // 2^-64, half of 1's last place
    const struct {
        Extended result;
        Extended expected;
    } cases[] = {
        {one + halfUlp, one},                                   // tie, 1 is even
        {bits(0x3FFF, I | 1) + halfUlp, bits(0x3FFF, I | 2)},   // tie, up to even
        {one + bits(0x3FFF - 64, I | 1), bits(0x3FFF, I | 1)},  // beyond the half
        {one - bits(0x3FFF - 65, I), one},                      // a quarter below 1: back to 1
        {one - bits(0x3FFF - 64, I | 1), bits(0x3FFE, ~uint64_t{0})},
        {Extended(3) / Extended(10), bits(0x3FFD, 0x999999999999999A)},
        {Extended(2) / Extended(3), bits(0x3FFE, 0xAAAAAAAAAAAAAAAB)},
        {Extended(UINT64_MAX) * Extended(UINT64_MAX), bits(0x407E, 0xFFFFFFFFFFFFFFFE)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same(c.result, c.expected))
            << std::hex << c.result.signExponent() << ":" << c.result.significand();
    }
}

TEST(Extended, RoundsTinyResultsOnceToSubnormals) {
    const Extended minNormal = bits(1, I);
    const Extended minSubnormal = bits(0, 1);
    EXPECT_TRUE(same(minNormal / Extended(2), bits(0, I >> 1)));
    EXPECT_TRUE(same(minSubnormal / Extended(2), bits(0, 0)));        // tie to even: zero
    EXPECT_TRUE(same(minSubnormal * Extended(1.5), bits(0, 2)));      // tie to even: two
    EXPECT_TRUE(same(-minSubnormal / Extended(3), bits(0x8000, 0)));  // keeps the sign
    EXPECT_TRUE(same(bits(0, I - 1) + minSubnormal, minNormal));      // carries into the normals
    EXPECT_TRUE(same(minNormal - minSubnormal, bits(0, I - 1)));
}

TEST(Extended, OverflowsToInfinityAndGivesTheDefaultNaN) {
    const Extended max = Extended::max();
    const Extended inf = Extended::infinity();
    const Extended nan = Extended::defaultNaN();
    const struct {
        Extended result;
        Extended expected;
    } cases[] = {
        {max * Extended(2), inf},
        {max + bits(0x7FFE - 64, I), inf},  // the half above max rounds to even: out of range
        {max + bits(0x7FFE - 65, I), max},
        {-max - max, -inf},
        {Extended(1) / Extended(0), inf},
        {Extended(-1) / Extended(0), -inf},
        {Extended(0) / Extended(0), nan},
        {inf - inf, nan},
        {Extended(0) * inf, nan},
        {inf / inf, nan},
        {Extended(5) - Extended(5), Extended(0)},           // +0
        {Extended(-0.0) + Extended(-0.0), Extended(-0.0)},  // -0
        {Extended(-0.0) - Extended(0), Extended(-0.0)},
        {Extended(1) / -inf, Extended(-0.0)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same(c.result, c.expected))
            << std::hex << c.result.signExponent() << ":" << c.result.significand();
    }
}

TEST(Extended, RoundsToSingleStraightFromSixtyFourBits) {
    const float maxFloat = bitCast<float>(0x7F7FFFFFU);
    const struct {
        Extended x;
        uint32_t single;
    } cases[] = {
        {Extended(maxFloat), 0x7F7FFFFFU},
        {bits(0x407E, 0xFFFFFF7FFFFFFFFF), 0x7F7FFFFFU},  // below the half above max
        {bits(0x407E, 0xFFFFFF8000000000), 0x7F800000U},  // the half: to even, out of range
        {bits(0x3FFF, 0x8000008000000000), 0x3F800000U},  // tie: 1 is even
        {bits(0x3FFF, 0x8000008000000001), 0x3F800001U},
        {bits(0x3FFF - 150, I), 0},  // half the smallest subnormal
        {bits(0x3FFF - 150, I | 1), 1},
        {bits(0x3FFF - 149, 0xC000000000000000), 2},            // one and a half: to even
        {bits(0x3FFF - 127, 0xFFFFFF0000000000), 0x00800000U},  // rounds up into the normals
        {bits(0x8000, 0), 0x80000000U},
        {Extended::max(), 0x7F800000U},
        {bits(1, I), 0},
        {-Extended::infinity(), 0xFF800000U},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bitCast<uint32_t>(static_cast<float>(c.x)), c.single)
            << std::hex << c.x.signExponent() << ":" << c.x.significand();
    }
}

TEST(Extended, TruncatesTowardZero) {
    const struct {
        Extended x;
        int64_t value;
    } cases[] = {
        {Extended(-1.5), -1},
        {Extended(0.99), 0},
        {bits(0, 1), 0},
        {Extended(INT64_MAX), INT64_MAX},
        {Extended(INT64_MIN), INT64_MIN},
        {bits(0x403E, I), INT64_MIN},  // 2^63: out of range
        {Extended(1e300), INT64_MIN},
        {Extended::defaultNaN(), INT64_MIN},
        {-Extended::infinity(), INT64_MIN},
        {bits(0x403D, ~uint64_t{0}), INT64_MAX},  // 2^63 - 1, the largest in range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.x.truncToInt64(), c.value)
            << std::hex << c.x.signExponent() << ":" << c.x.significand();
    }
}

TEST(Extended, OrdersAsNumbers) {
    EXPECT_TRUE(Extended(-0.0) == Extended(0));
    EXPECT_TRUE(Extended(-1) < Extended(-0.5));
    EXPECT_TRUE(bits(0, 1) > Extended(0));
    EXPECT_TRUE(Extended::max() < Extended::infinity());
    EXPECT_FALSE(Extended::defaultNaN() == Extended::defaultNaN());
    EXPECT_FALSE(Extended::defaultNaN() < Extended(1) || Extended::defaultNaN() >= Extended(1));
}

// The prepared divisor is only a faster way to the same quotient.
TEST(Extended, PreparedDivisorGivesTheSameQuotients) {
    testing::OperandSource source(0x5EED0010);
    int differing = 0;
    for (int i = 0; i < 200'000; ++i) {
        const auto [a, b] = source.operands();
        differing += same(a / ExtendedReciprocal(b), a / b) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace grifograf
