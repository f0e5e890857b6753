// Extended against the x87 itself, where long double is its 80-bit format:
// every operation on a large seeded set of operands, and the number texts
// against their long double versions, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "exceptions.h"
#include "extended_operands.h"
#include "number_cases.h"
#include "number_text.h"
#include "trunc_to_pixel.h"
#include "x87_reference.h"

namespace grifograf {
namespace {

using testing::NumberTextSource;
using testing::OperandSource;
using x87::fromLongDouble;
using x87::toLongDouble;

using testing::hex;

// Compares all 80 bits rather than using Extended's ==, so +0 and -0 count as different, and a NaN
// matches only a NaN with the same sign and payload.
bool sameBits(Extended a, Extended b) {
    return a.signExponent() == b.signExponent() && a.significand() == b.significand();
}

// Counts mismatches and reports the first few in full; the report is only
// made for a mismatch.
class MismatchLog {
public:
    // describe is called only for the first ten mismatches, so the text is built only when needed
    // and not across the million passing checks. Because && short-circuits, count_ grows only on a
    // mismatch.
    template <typename Describe>
    void check(bool same, Describe describe) {
        if (!same && ++count_ <= 10) {
            ADD_FAILURE() << describe();
        }
    }
    // Counts every mismatch, including those past the tenth that were not reported, so the final
    // expectation shows the full number.
    int count() const { return count_; }

private:
    int count_ = 0;
};

// Operand pairs for the arithmetic and conversion runs; the divisor and order runs use a quarter
// of it.
constexpr int OperandCount = 1'000'000;

TEST(ExtendedOnX87, ArithmeticGivesTheHardwareBits) {
    // Each test has its own seed, so a reported operand comes back on a rerun with the same seed.
    OperandSource source(0x5EED0001);
    MismatchLog log;
    for (int i = 0; i < OperandCount; ++i) {
        // operands() returns canonical encodings: the integer bit is clear for exponent field 0
        // and set for every other field. The hardware is therefore never given an encoding whose
        // integer bit disagrees with its field.
        const auto [a, b] = source.operands();
        const long double x = toLongDouble(a);
        const long double y = toLongDouble(b);
        // Both sides of each operation are computed before any is checked: ours in Extended, the
        // hardware's in long double, which is the 80-bit format here.
        const struct {
            const char* op;
            Extended ours;
            long double hardware;
        } results[] = {
            {"+", a + b, x + y}, {"-", a - b, x - y}, {"*", a * b, x * y}, {"/", a / b, x / y}};
        for (const auto& r : results) {
            // The lambda captures by reference; this is sound because check calls it before
            // returning, while a, b and r still exist.
            log.check(sameBits(r.ours, fromLongDouble(r.hardware)), [&] {
                return hex(a) + " " + r.op + " " + hex(b) + ": " + hex(r.ours) + ", hardware " +
                       hex(fromLongDouble(r.hardware));
            });
        }
        // Negation is checked as well, including its effect on the sign of zeros, infinities and
        // NaNs.
        log.check(sameBits(-a, fromLongDouble(-x)), [&] { return "-" + hex(a); });
    }
    EXPECT_EQ(log.count(), 0);
}

TEST(ExtendedOnX87, PreparedDivisorGivesTheQuotients) {
    OperandSource source(0x5EED0002);
    MismatchLog log;
    for (int i = 0; i < OperandCount / 4; ++i) {
        const auto [a, b] = source.operands();
        // The reciprocal is prepared once from b. Its quotient must match the hardware's plain
        // division, not just our own a / b.
        const ExtendedReciprocal reciprocal(b);
        log.check(sameBits(a / reciprocal, fromLongDouble(toLongDouble(a) / toLongDouble(b))),
                  [&] { return hex(a) + " / " + hex(b); });
    }
    EXPECT_EQ(log.count(), 0);
}

TEST(ExtendedOnX87, OrderIsTheHardwareOrder) {
    OperandSource source(0x5EED0003);
    MismatchLog log;
    for (int i = 0; i < OperandCount / 4; ++i) {
        auto [a, b] = source.operands();
        // Random pairs are seldom equal, so one time in eight b becomes a or -a. This covers equal
        // values, +0 against -0, and a NaN against itself or its negation.
        if (source.below(8) == 0) {
            b = source.coin() ? a : -a;
        }
        const long double x = toLongDouble(a);
        const long double y = toLongDouble(b);
        // For a NaN, all four comparisons must be false on both sides, so one combined test covers
        // unordered pairs too.
        log.check((a < b) == (x < y) && (a == b) == (x == y) && (a > b) == (x > y) &&
                      (a <= b) == (x <= y),
                  [&] { return hex(a) + " <=> " + hex(b); });
    }
    EXPECT_EQ(log.count(), 0);
}

TEST(ExtendedOnX87, ConversionsGiveTheHardwareBits) {
    OperandSource source(0x5EED0004);
    MismatchLog log;
    for (int i = 0; i < OperandCount; ++i) {
        // The low 32 bits of a raw draw are used as a float pattern. This reaches every float
        // class, including subnormals and NaNs with any payload.
        const auto bits32 = static_cast<uint32_t>(source.bits());
        float f;
        std::memcpy(&f, &bits32, sizeof f);
        log.check(sameBits(Extended(f), fromLongDouble(f)),
                  [&] { return "from float " + std::to_string(bits32); });

        const uint64_t bits64 = source.bits();
        double d;
        std::memcpy(&d, &bits64, sizeof d);
        log.check(sameBits(Extended(d), fromLongDouble(d)),
                  [&] { return "from double " + std::to_string(bits64); });

        // Shifting by 0 to 63 spreads the magnitudes over every bit width. The value can be
        // negative only when the shift is 0.
        const auto signed64 = static_cast<int64_t>(bits64 >> source.below(64));
        log.check(sameBits(Extended(signed64), fromLongDouble(static_cast<long double>(signed64))),
                  [&] { return "from int64 " + std::to_string(signed64); });
        log.check(
            sameBits(Extended(-signed64), fromLongDouble(static_cast<long double>(-signed64))),
            [&] { return "from int64 " + std::to_string(-signed64); });
        // The unshifted draw has its top bit set half the time, so values above INT64_MAX are
        // tested.
        log.check(sameBits(Extended(bits64), fromLongDouble(static_cast<long double>(bits64))),
                  [&] { return "from uint64 " + std::to_string(bits64); });

        // To float: values around the single range and its subnormals.
        Extended x = source.any();
        if (source.coin()) {
            // below(300) gives unbiased exponents from -160 to 139. That spans values under
            // float's smallest subnormal (2^-149), the subnormals, the normals and the values past
            // float's largest.
            const auto field = static_cast<uint16_t>(Extended::Bias - 160 + source.below(300));
            x = source.withSign(field, source.significand());
        }
        const float ours = static_cast<float>(x);
        const auto hardware = static_cast<float>(toLongDouble(x));
        // memcmp compares the stored bits, so signed zeros and NaN payloads must match too, which
        // == would not check.
        log.check(std::memcmp(&ours, &hardware, sizeof ours) == 0,
                  [&] { return "to float " + hex(x); });

        // Truncation, in the 64-bit range (beyond it the hardware gives
        // INT64_MIN, which C++ leaves undefined).
        const auto field = static_cast<uint16_t>(Extended::Bias - 2 + source.below(65));
        // Unbiased exponents from -2 to 62 give magnitudes from 1/4 up to just below 2^63. These
        // include fractions that truncate to 0 and the top of the int64 range.
        const Extended t = source.withSign(field, source.significand());
        const long double lt = toLongDouble(t);
        // The limits are -2^63 and 2^63, the int64 range written as long double. The static_cast
        // is defined only inside it.
        if (lt >= -9223372036854775808.0L && lt < 9223372036854775808.0L) {
            log.check(t.truncToInt64() == static_cast<int64_t>(lt),
                      [&] { return "truncate " + hex(t); });
        } else {
            log.check(t.truncToInt64() == INT64_MIN, [&] { return "truncate " + hex(t); });
        }
    }
    EXPECT_EQ(log.count(), 0);
}

// To double: values around the double range, its subnormals and beyond it,
// and the NaNs with their payloads, as the hardware stores a double.
TEST(ExtendedOnX87, ToDoubleGivesTheHardwareBits) {
    OperandSource source(0x5EED0008);
    MismatchLog log;
    for (int i = 0; i < OperandCount; ++i) {
        Extended x = source.any();
        if (source.coin()) {
            // below(2200) gives unbiased exponents from -1140 to 1059. That covers values under
            // double's smallest subnormal (2^-1074), the subnormals, the normals and the values
            // past 2^1023.
            const auto field = static_cast<uint16_t>(Extended::Bias - 1140 + source.below(2200));
            x = source.withSign(field, source.significand());
        }
        const double ours = toDouble(x);
        const auto hardware = static_cast<double>(toLongDouble(x));
        log.check(std::memcmp(&ours, &hardware, sizeof ours) == 0,
                  [&] { return "to double " + hex(x); });
    }
    EXPECT_EQ(log.count(), 0);
}

// The single a reading rounds to, or the overflow: toSingle, or the same
// done on long double.
std::string singleOf(Extended value, bool reference) {
    float f = 0;
    // On the reference path, a finite long double that becomes an infinite float is reported with
    // EOverflow's text. It then matches what toSingle throws. An infinite input stays a number.
    if (reference) {
        const long double v = toLongDouble(value);
        f = static_cast<float>(v);
        if (std::isinf(f) && !std::isinf(v)) {
            return EOverflow().message();
        }
    } else {
        try {
            f = toSingle(value);
        } catch (const EOverflow& e) {
            return e.message();
        }
    }
    // The float's bits are written in decimal, so signed zeros and NaN payloads differ in the
    // text.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return std::to_string(bits);
}

// What reading a text gives: the value's bits and its single, or the error.
std::string readingOf(const std::string& text, std::string_view separator, bool reference) {
    try {
        // Both readers give one string: the bits and single of the value, or the error message. A
        // text must therefore be refused by both with the same message.
        const Extended value = reference ? fromLongDouble(x87::StrToFloat(text, separator))
                                         : StrToFloat(text, separator);
        return hex(value) + " " + singleOf(value, reference);
    } catch (const EConvertError& e) {
        return e.message();
    }
}

TEST(ExtendedOnX87, ReadingGivesTheLongDoubleReading) {
    MismatchLog log;
    int edgesDiffering = 0;
    // Three separators, the last a two-byte one. Each gets a fresh text source with the same seed.
    for (const char* separator : {",", ".", "\xD9\xAB"}) {
        NumberTextSource texts(0x5EED0005, separator);
        for (int i = 0; i < 40'000; ++i) {
            const std::string text = texts.any();
            const std::string ours = readingOf(text, separator, false);
            log.check(ours == readingOf(text, separator, true),
                      [&] { return "reading '" + text + "': " + ours; });
        }
        // The midpoint texts are the ones a reading rounded to more than 64
        // bits first would get wrong; make sure the set holds such texts.
        for (int i = 0; i < 2'000; ++i) {
            // strtof reads the text straight to float. toSingle(StrToFloat) first reads it to the
            // 64-bit significand and then rounds that to single.
            const std::string text = texts.singleEdge();
            const float reading = toSingle(StrToFloat(text, separator));
            const std::string::size_type at = text.find(separator);
            std::string plain = text;
            if (at != std::string::npos) {
                // strtof is given a point in place of the separator so it can read the text at
                // all.
                plain.replace(at, std::string_view(separator).size(), ".");
            }
            edgesDiffering += reading != std::strtof(plain.c_str(), nullptr) ? 1 : 0;
        }
    }
    EXPECT_EQ(log.count(), 0);
    // At least one edge text must round differently by the two routes, or the edge texts would not
    // test the midpoint case.
    EXPECT_GT(edgesDiffering, 0);
}

TEST(ExtendedOnX87, WritingGivesTheLongDoubleWriting) {
    OperandSource source(0x5EED0006);
    MismatchLog log;
    for (int i = 0; i < 300'000; ++i) {
        // Raw 32-bit patterns reach every float class, NaNs and infinities included.
        const auto bits = static_cast<uint32_t>(source.bits());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        const std::string ours = FloatToStrF(f, 4, 1, ",");
        log.check(ours == x87::FloatToStrF(f, 4, 1, ","),
                  [&] { return "writing float " + std::to_string(bits); });
    }
    // Mostly values near 1; a value far out is written through its exact
    // decimal form of thousands of digits, which takes long.
    for (int i = 0; i < 30'000; ++i) {
        // below(400) gives unbiased exponents from -200 to 199. One draw in ten comes from any()
        // instead, for specials, subnormals and far exponents.
        const auto field = static_cast<uint16_t>(Extended::Bias - 200 + source.below(400));
        const Extended x =
            i % 10 == 0 ? source.any() : source.withSign(field, source.significand());
        // precision runs from 1 to 18 and digits from 0 to 18.
        const int precision = 1 + static_cast<int>(source.below(18));
        const int digits = static_cast<int>(source.below(19));
        const std::string ours = FloatToStrF(x, precision, digits, ".");
        log.check(ours == x87::FloatToStrF(toLongDouble(x), precision, digits, "."), [&] {
            return "writing " + hex(x) + " " + std::to_string(precision) + " " +
                   std::to_string(digits) + ": " + ours;
        });
    }
    EXPECT_EQ(log.count(), 0);
}

// The picture's sums (picture/ forms them): the height 350 + M + 100, and
// the coordinates' shapes.
TEST(ExtendedOnX87, PictureCoordinatesGiveTheLongDoublePixels) {
    OperandSource source(0x5EED0007);
    NumberTextSource texts(0x5EED0008, ",");
    MismatchLog log;
    for (int i = 0; i < 200'000; ++i) {
        float m;
        if (source.coin()) {
            // Half the time m is read from a tinyNegative text; otherwise it is any 32-bit
            // pattern.
            m = toSingle(StrToFloat(texts.tinyNegative(), ","));
        } else {
            const auto bits = static_cast<uint32_t>(source.bits());
            std::memcpy(&m, &bits, sizeof m);
        }
        // h runs from 0 to 39 and j from 0 to 5.
        const float h = static_cast<float>(source.below(40));
        const auto j = static_cast<int32_t>(source.below(6));
        // The sum is evaluated left to right and rounded after each addition. The long double side
        // keeps the same order, so the pixels agree only if each step rounds alike.
        log.check(TruncToPixel(350 + Extended(m) + 100) ==
                      TruncToPixel(fromLongDouble(350 + static_cast<long double>(m) + 100)),
                  [&] { return "height " + std::to_string(m); });
        log.check(TruncToPixel(m - Extended(h) * 0.5) ==
                      TruncToPixel(fromLongDouble(m - static_cast<long double>(h) * 0.5L)),
                  [&] { return "label " + std::to_string(m); });
        log.check(TruncToPixel(200 + Extended(m) * 0.5 + j * Extended(m)) ==
                      TruncToPixel(fromLongDouble(200 + static_cast<long double>(m) * 0.5L +
                                                  j * static_cast<long double>(m))),
                  [&] { return "string " + std::to_string(m); });
    }
    EXPECT_EQ(log.count(), 0);
}

}  // namespace
}  // namespace grifograf
