#include "equal_temperament.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "exceptions.h"
#include "extended.h"

namespace grifograf {
namespace {

float fromBits(uint32_t bits) {
    return bitCast<float>(bits);
}

// The expected floats were found by comparing candidates with the root
// worked out to 80 decimal digits, outside this program.
TEST(EqualTemperament, GivesTheFloatNearestTheExactRoot) {
    struct Case {
        int steps;
        double ratio;
        uint32_t bits;
        const char* text;
    };
    const Case cases[] = {
        {12, 2, 0x3f879c7d, "1.0594631"},  // the equal-tempered semitone
        {13, 3, 0x3f8b498e, "1.0881822"},  // Bohlen-Pierce: 13 steps of a twelfth
        {24, 2, 0x3f83c02d, "1.0293022"},
        {41, 2, 0x3f822eb0, "1.0170498"},
        {5, 2, 0x3f93088c, "1.1486983"},
        {19, 2, 0x3f84c17f, "1.037155"},
        {31, 2, 0x3f82e4ee, "1.0226114"},
        {53, 2, 0x3f81af5d, "1.0131642"},
        {7, 1.5, 0x3f87a216, "1.059634"},
        {1, 2, 0x40000000, "2"},
        {2, 4, 0x40000000, "2"},
        {1, 10, 0x41200000, "10"},
        {1, 1000, 0x447a0000, "1000"},
        {1, 100, 0x42c80000, "100"},
        // A ratio of many bits: the midpoint's power and the shifted ratio
        // come to different word counts.
        {9, 256, 0x3fed0620, "1.8517494"},
        {33, 256, 0x3f976bda, "1.1829789"},
    };
    for (const Case& c : cases) {
        const float K = equalTemperamentCoefficient(c.steps, c.ratio);
        EXPECT_EQ(bitCast<uint32_t>(K), c.bits) << c.steps << "/" << c.ratio;
        EXPECT_EQ(coefficientText(K, "."), c.text) << c.steps << "/" << c.ratio;
    }
}

TEST(EqualTemperament, ARootOnAMidpointGoesToTheEvenFloat) {
    // One step of an interval that is itself the midpoint of two floats.
    const float even = 1.5f;  // significand 0x400000
    const float odd = std::nextafter(even, 2.0f);
    const float nextEven = std::nextafter(odd, 2.0f);
    EXPECT_EQ(equalTemperamentCoefficient(1, (double{even} + double{odd}) / 2), even);
    EXPECT_EQ(equalTemperamentCoefficient(1, (double{odd} + double{nextEven}) / 2), nextEven);
    // Two steps of the square of a midpoint: the root is that midpoint, exactly.
    const double midpoint = (double{even} + double{odd}) / 2;
    EXPECT_EQ(equalTemperamentCoefficient(2, midpoint * midpoint), fromBits(0x3fc00000));
}

TEST(EqualTemperament, TheTextReadsBackAsTheCoefficientWithTheSeparator) {
    const float K = equalTemperamentCoefficient(12, 2);
    EXPECT_EQ(coefficientText(K, ","), "1,0594631");
    // Six digits read as a neighbour, so the text needs the seventh decimal.
    EXPECT_NE(coefficientText(K, ","), "1,059463");
}

TEST(EqualTemperament, RefusesWhatHasNoCoefficient) {
    struct Case {
        int steps;
        double ratio;
        const char* message;
    };
    const char* steps = "The number of steps must be a whole number from 1 to 1000";
    const char* interval = "The interval must be a ratio above 1 and at most 1000";
    const Case cases[] = {
        {0, 2, steps},
        {-12, 2, steps},
        {1001, 2, steps},
        {12, 1, interval},
        {12, 0.5, interval},
        {12, -2, interval},
        {12, 1000.5, interval},
        {12, __builtin_nan(""), interval},
        {12, __builtin_inf(), interval},
        {1000, 1.000001, "The steps are too small to tell from 1 in single precision"},
    };
    for (const Case& c : cases) {
        try {
            equalTemperamentCoefficient(c.steps, c.ratio);
            ADD_FAILURE() << c.steps << "/" << c.ratio << " gave a coefficient";
        } catch (const ETemperamentError& e) {
            EXPECT_EQ(e.message(), c.message) << c.steps << "/" << c.ratio;
        }
    }
    EXPECT_EQ(bitCast<uint32_t>(equalTemperamentCoefficient(1000, 1000)), 0x3f80e323u);
}

// The deviations were worked out to 80 decimal digits outside this program;
// six significant digits are what any display of them shows.
TEST(EqualTemperament, LargestDeviationInCentsIsTheLastFrets) {
    struct Case {
        int steps;
        double ratio;
        int frets;
        const char* cents;
    };
    const Case cases[] = {
        {12, 2, 21, "0.00168109"},
        {13, 3, 24, "0.0012425"},
        {41, 2, 30, "0.00229722"},
        {5, 2, 10, "0.000377859"},
    };
    for (const Case& c : cases) {
        const float K = equalTemperamentCoefficient(c.steps, c.ratio);
        char text[32];
        std::snprintf(text, sizeof text, "%.6g",
                      largestDeviationCents(K, c.steps, c.ratio, c.frets));
        EXPECT_STREQ(text, c.cents) << c.steps << "/" << c.ratio;
    }
    EXPECT_EQ(largestDeviationCents(2.0f, 1, 2, 50), 0.0);
}

}  // namespace
}  // namespace grifograf
