/*
 * Tests the number texts both ways and the failure texts. They cover: writing with FloatToStrF at
 * a given precision, digit count and separator; reading with StrToFloat, and the exact message of
 * each rejection; narrowing with toSingle; integer reading; truncation to pixels; and turning
 * caught failures into the text that is shown. The helpers below build expected values: fixed41
 * fixes the common 4-and-1 form, nearest makes exact extended quotients, and convertMessage and
 * floatError let a rejection be compared as a whole string.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "exceptions.h"
#include "trunc_to_pixel.h"

namespace grifograf {
namespace {

// Precision 4 and one decimal, with ',' unless a test passes another separator; most distance
// cases go through this form.
std::string fixed41(float x, std::string_view separator = ",") {
    return FloatToStrF(x, 4, 1, separator);
}

// The extended value nearest numerator / denominator (both exact, the
// division correctly rounded), as the compiler reads a decimal literal.
Extended nearest(int64_t numerator, int64_t denominator) {
    return Extended(numerator) / Extended(denominator);
}

// Tests compare whole messages, so this wording must match the one StrToFloat raises, with the
// text quoted byte for byte as given.
std::string convertMessage(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// Runs StrToFloat and returns the message it raised, or "" when it read a value.
std::string floatError(const std::string& text, std::string_view separator = ",") {
    // Only EConvertError is caught here; any other exception escapes and fails the test as an
    // error, not as a mismatch.
    try {
        StrToFloat(text, separator);
        return "";
    } catch (const EConvertError& e) {
        return e.message();
    }
}

// Ties at the written digit round away from zero: 12.25 gives 12,3 and -12.25 gives -12,3. A
// result that rounds to zero loses its sign (-0.04 gives 0,0). Past four whole digits the exponent
// form is used: 9999.96 rounds to 10000, which needs five digits, so it is written 1E4. In that
// form trailing zeros are dropped, so 12345.6 becomes 1,235E4.
TEST(FloatToStrF, WritesTheDistanceForms) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x;
        const char* text;
    } cases[] = {
        {36.35083f, "36,4"},
        {12.25f, "12,3"},
        {-12.25f, "-12,3"},
        {0.96f, "1,0"},
        {0.05f, "0,1"},
        {0.04f, "0,0"},
        {-0.04f, "0,0"},
        {-0.06f, "-0,1"},
        {0.0f, "0,0"},
        {-0.0f, "0,0"},
        {999.96f, "1000,0"},
        {1234.56f, "1235,0"},
        {9999.96f, "1E4"},
        {10000.0f, "1E4"},
        {12345.6f, "1,235E4"},
        {-20078.1f, "-2,008E4"},
        {1e30f, "1E30"},
        {3.4e38f, "3,4E38"},
        {nan, "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
        {0.004f, "0,0"},
        {103.04669189453125f, "103,0"},
        {999.94f, "999,9"},
        {9999.4f, "9999,0"},
        {1e-40f, "0,0"},
        {-1e20f, "-1E20"},
        {455.1259765625f, "455,1"},
        {611.6300048828125f, "611,6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed41(c.x), c.text) << "x = " << c.x;
    }
}

// Values wider than a double take the extended path; 18 significant digits
// decide there too (36.35 is just below 36.35 in binary, yet rounds up).
TEST(FloatToStrF, WritesExtendedValues) {
    // Built from its bits (sign-and-exponent word, then the 64-bit significand), because no double
    // literal reaches 10^4000.
    const Extended nearestTenTo4000 = Extended::fromBits(0x73E6, 0xD1BA8323FE558C61);
    const struct {
        Extended x;
        const char* text;
    } cases[] = {
        {nearest(3635, 100), "36,4"},      {nearest(1, 10), "0,1"},
        {-nearest(99995, 100), "-1000,0"}, {12345.5, "1,235E4"},
        {nearestTenTo4000, "1E4000"},      {nearest(499999, 10000000), "0,0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStrF(c.x, 4, 1, ","), c.text);
    }
    // 1234.5678 at precision 7 becomes 1234.568, which is then written with two decimals as
    // 1234,57.
    EXPECT_EQ(FloatToStrF(nearest(12345678, 10000), 7, 2, ","), "1234,57");
    // Two digits keep 0.05 visible, where the one-decimal form in the first test rounds it.
    EXPECT_EQ(FloatToStrF(nearest(5, 100), 4, 2, ","), "0,05");
}

// Every writing starts from the exact value rounded to 18 significant
// digits, to nearest with ties to even: the 19th digit and all beyond it
// decide, and a carry out of the first digit lengthens the number.
TEST(FloatToStrF, RoundsTheExactValueToEighteenDigitsFirst) {
    // Example: 1234567890123456785 has 19 digits, and its 19th digit is an exact half. The 18th
    // digit, 8, is even, so it stays. The result needs more whole digits than the precision
    // allows, so it is written in exponent form. In 9999999999999999995 the tie meets an odd 9,
    // and the carry runs through every digit.
    const struct {
        Extended x;
        int precision, digits;
        const char* text;
    } cases[] = {
        {uint64_t{1234567890123456785}, 18, 0, "1,23456789012345678E18"},    // tie, even stays
        {uint64_t{1234567890123456795}, 18, 0, "1,2345678901234568E18"},     // tie, odd goes up
        {uint64_t{1234567890123456786}, 18, 0, "1,23456789012345679E18"},    // above the half
        {uint64_t{12345678901234567850u}, 18, 0, "1,23456789012345678E19"},  // 20 digits, tie
        {uint64_t{12345678901234567851u}, 18, 0, "1,23456789012345679E19"},
        {uint64_t{12345678901234567950u}, 18, 0, "1,2345678901234568E19"},
        {uint64_t{9999999999999999995u}, 18, 0, "1E19"},  // the carry runs out of the first digit
        {uint64_t{999999999999999999}, 18, 0, "999999999999999999"},  // 18 digits: exact
        {Extended::fromBits(0x403F, Extended::IntegerBit), 18, 0,
         "1,84467440737095516E19"},  // 2^64, past 64 bits
        {Extended::fromBits(0x4063, Extended::IntegerBit), 18, 0,
         "1,2676506002282294E30"},  // 2^100 = 1267650600228229401496703205376
        {Extended::fromBits(0x3FCD, Extended::IntegerBit), 18, 33,
         "0,000000000000000888178419700125232"},  // 2^-50 = 8.881784197001252323389...e-16
        {0.1, 18, 20, "0,10000000000000000600"},  // 0.1000000000000000055511151231257827...
        {1.5, 1, 0, "2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStrF(c.x, c.precision, c.digits, ","), c.text) << c.text;
    }
}

// The separator is copied as given, even when it is several bytes long.
TEST(FloatToStrF, WritesTheGivenSeparator) {
    EXPECT_EQ(fixed41(36.35083f, "."), "36.4");
    EXPECT_EQ(fixed41(12345.6f, "."), "1.235E4");
    EXPECT_EQ(fixed41(0.0f, "\xD9\xAB"),
              "0\xD9\xAB"
              "0");  // ARABIC DECIMAL SEPARATOR
}

// Spaces around the text, a leading '+', an empty fraction or integer part, and a bare trailing
// 'e' are all read. Each value is checked after narrowing to single.
TEST(StrToFloat, ReadsAcceptedTexts) {
    const struct {
        const char* text;
        const char* separator;
        float value;
    } cases[] = {
        {"647,7", ",", 647.70001220703125f},
        {"  647,7  ", ",", 647.70001220703125f},
        {"+647,7", ",", 647.70001220703125f},
        {"6,477E2", ",", 647.70001220703125f},
        {"647,7e", ",", 647.70001220703125f},
        {"6477e-1", ",", 647.70001220703125f},
        {"1,05946", ",", 1.05946004390716552734375f},
        {"647.7", ".", 647.70001220703125f},
        {",", ",", 0.0f},
        {"-,5", ",", -0.5f},
        {"12,", ",", 12.0f},
        {"-0", ",", -0.0f},
        {"1E+3", ",", 1000.0f},
        {"1e-50", ",", 0.0f},
        {"1E499", ",", std::numeric_limits<float>::infinity()},  // fits extended, not single
        {"0E4999", ",", 0.0f},
        {"1E0000000000000000000002", ",", 100.0f},  // leading zeros keep the exponent below 500
        {"3,4028235E38", ",", 3.4028235e38f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Extended v = StrToFloat(c.text, c.separator);
        const float single = static_cast<float>(v);
        EXPECT_EQ(single, c.value);
        // EXPECT_EQ treats -0 and +0 as equal, so only this check tells "-0" apart from "0".
        EXPECT_EQ(std::signbit(single), std::signbit(c.value));
    }
}

// The message quotes the text as typed. That includes an embedded NUL (the std::string is built
// with length 4 so the NUL is kept) and bytes that are not UTF-8. Tabs and other separators are
// rejected where spaces are read.
TEST(StrToFloat, RejectsWithTheTextAsTyped) {
    const struct {
        std::string text;
        const char* separator;
    } cases[] = {
        {"", ","},
        {"   ", ","},
        {"+", ","},
        {"-", ","},
        {"E5", ","},
        {"647.7", ","},
        {"1 000", ","},
        {"1.000,5", ","},
        {"647,7", "."},
        {"\t647,7", ","},
        {"647,7\t", ","},
        {"1,2,3", ","},
        {"1E5000", ","},
        {"1E4999", ","},
        {"1e5000", ","},
        {"1E+-5", ","},
        {"--1", ","},
        {"1e500 0", ","},
        {"0x10", ","},
        {"1e4933", ","},
        {std::string("64\0"
                     "7",
                     4),
         ","},
        {"\xFF\xFE", ","},
        {" 647,7 мм", ","},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(floatError(c.text, c.separator), convertMessage(c.text));
    }
    // Checks the literal wording once, without going through convertMessage.
    EXPECT_EQ(floatError(""), "'' is not a valid floating point value");
}

TEST(StrToFloat, ExponentTakesDigitsUntilFiveHundred) {
    // 1E-4999 is accepted and 1E-5000 is not, while 1E4999 is rejected in the test above; limits
    // differ by the exponent's sign.
    EXPECT_EQ(floatError("1E499"), "");
    EXPECT_EQ(floatError("1E-4999"), "");  // reads, and is 0 in single precision
    EXPECT_EQ(static_cast<float>(StrToFloat("1E-4999", ",")), 0.0f);
    EXPECT_EQ(floatError("1E-5000"), convertMessage("1E-5000"));
}

TEST(StrToFloat, LongTextsGiveAValueOrTheError) {
    // A megabyte of 7s is about 10^1048576, far past the extended range.
    const std::string megabyte(1 << 20, '7');
    EXPECT_EQ(floatError(megabyte), convertMessage(megabyte));  // beyond the extended range

    const std::string tiny = "0," + std::string(1 << 20, '0') + "1";
    EXPECT_EQ(StrToFloat(tiny, ","), Extended(0));

    // Ten thousand leading zeros in the exponent still read as 3.
    const std::string exponent = "1E" + std::string(10000, '0') + "3";
    EXPECT_EQ(StrToFloat(exponent, ","), Extended(1000));
    const std::string manyDigits = "1E" + std::string(10000, '9');
    EXPECT_EQ(floatError(manyDigits), convertMessage(manyDigits));
}

// Overflow is judged by magnitude, so -3.5e38 throws too. Underflow gives 0 instead of an error.
TEST(toSingle, OverflowsBeyondTheSingleRange) {
    EXPECT_THROW(toSingle(StrToFloat("1e39", ",")), EOverflow);
    EXPECT_THROW(toSingle(-3.5e38), EOverflow);
    EXPECT_EQ(toSingle(3.4028235e38), 3.4028235e38f);
    EXPECT_EQ(toSingle(1e-50), 0.0f);
    try {
        toSingle(1e39);
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Floating point overflow");
    }
}

// The range is that of int32_t: 2147483648 is rejected and -2147483648 is read. A leading space is
// accepted but a trailing one is not.
TEST(StrToInt, ReadsDecimalIntegers) {
    EXPECT_EQ(StrToInt("21"), 21);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt(" +50"), 50);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    for (const char* bad : {"", "x", "2147483648", "5 ", "1,5", "-", "99999999999999999999"}) {
        try {
            StrToInt(bad);
            // Reached only when StrToInt returned instead of throwing.
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
    EXPECT_EQ(IntToStr(-12), "-12");
    EXPECT_EQ(IntToStr(50), "50");
}

// Truncates toward zero and keeps the low 32 bits: 2^32 + 5 gives 5 and 2^31 gives INT32_MIN. NaN,
// infinity, ±1e30 and ±2^63 all give 0. 10977000122 / 10000000 is 1097.7000122, which gives 1097.
TEST(TruncToPixel, TruncatesTowardZeroToTheLow32Bits) {
    const struct {
        Extended value;
        int32_t pixel;
    } cases[] = {
        {343.5, 343},
        {-39.5, -39},
        {nearest(10977000122, 10000000), 1097},
        {Extended::defaultNaN(), 0},
        {9223372036854775808.0, 0},   // 2^63, beyond the range
        {-9223372036854775808.0, 0},  // -2^63: low 32 bits are zero
        {4294967301.0, 5},            // 2^32 + 5
        {2147483648.0, INT32_MIN},    // 2^31
        {1e30, 0},
        {-1e30, 0},
        {Extended::infinity(), 0},
    };
    for (const auto& c : cases) {
        // The value is narrowed to float only to print it when a case fails.
        EXPECT_EQ(TruncToPixel(c.value), c.pixel) << static_cast<float>(c.value);
    }
}

}  // namespace
}  // namespace grifograf

namespace grifograf {
namespace {

// A full stop follows letters (Cyrillic too), digits, '/', ':' and '?'. None is added after ')', a
// quote, a space, a line break, ',', '-', '!' or an existing '.'. An empty message stays empty.
TEST(errorBoxText, AddsAFullStopAfterCharactersAboveThePoint) {
    const struct {
        const char* message;
        const char* text;
    } cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"'647,7' is not a valid floating point value",
         "'647,7' is not a valid floating point value."},
        {"Cannot create file /tmp/a.html", "Cannot create file /tmp/a.html."},
        {"Ends in a digit 7", "Ends in a digit 7."},
        {"slash/", "slash/."},
        {"colon:", "colon:."},
        {"question?", "question?."},
        {"Already.", "Already."},
        {"paren)", "paren)"},
        {"quote'", "quote'"},
        {"space ", "space "},
        {"line break\n", "line break\n"},
        {"comma,", "comma,"},
        {"minus-", "minus-"},
        {"Мензура", "Мензура."},
        {"нет файла", "нет файла."},
        {"(closed)", "(closed)"},
        {"bang!", "bang!"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorBoxText(c.message), c.text) << c.message;
    }
}

// Every program tells a failure by this one reading of it, the WebAssembly
// page too: memory that ran out is told as a bitmap over its budget is, not
// as the library's what().
TEST(currentFailureMessage, TellsEachKindOfFailure) {
    const struct {
        std::function<void()> raise;
        const char* message;
    } cases[] = {
        {[] { throw EZeroDivide(); }, "Floating point division by zero"},
        {[] { throw EConvertError("'x' is not a valid integer value"); },
         "'x' is not a valid integer value"},
        {[] { throw std::bad_alloc(); }, "Out of system resources"},
        {[] { throw std::bad_array_new_length(); }, "Out of system resources"},
        {[] { throw std::length_error("vector"); }, "vector"},
        {[] { throw 42; }, ""},
    };
    for (const auto& c : cases) {
        // Stays "not caught" if raise returned, so a case that throws nothing fails visibly.
        std::string told = "not caught";
        try {
            c.raise();
        } catch (...) {
            // Called inside the catch block so that the exception just caught is the one it reads.
            // Both allocation failures read "Out of system resources", length_error gives its
            // what(), and a thrown int gives "".
            told = currentFailureMessage();
        }
        EXPECT_EQ(told, c.message);
    }
}

}  // namespace
}  // namespace grifograf
