/*
 * These tests check CalcFretTable through a Recorder. The Recorder acts as both the table target
 * and the scale-length listener, logs each call in order and keeps the cells it is given in a
 * GridCells. The fixture's run passes the texts for M, K and N with a string count of "6", a
 * separator, and one FretSpacing. That array lasts across runs within a test, so a test can see
 * which entries a calculation writes and which it leaves alone. The tests cover the default table
 * in exact float values, the order of effects, the fret-count bounds, special and NaN inputs,
 * separators, and the state each failure leaves behind.
 */
#include "fret_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exceptions.h"
#include "grid_cells.h"

namespace grifograf {
namespace {

// Records every effect of a calculation in the order it happens.
class Recorder : public FretTableTarget, public ScaleLengthListener {
public:
    // The grid starts at TableColumns by InitialTableRows and follows every row count and cell set
    // through the Recorder. Tests read cells back from it, and they can change it directly without
    // logging an event.
    GridCells grid{TableColumns, InitialTableRows};
    std::vector<std::string> events;
    // -1 means not read yet; every reading of M overwrites it, a reading of 0 included.
    float scaleLength = -1;

    // Each override logs first and then passes the call on to the grid.
    void setRowCount(int32_t rows) override {
        events.push_back("rows " + std::to_string(rows));
        grid.setRowCount(rows);
    }
    void setCell(int32_t column, int32_t row, const std::string& text) override {
        events.push_back("cell " + std::to_string(column) + " " + std::to_string(row));
        grid.setCell(column, row, text);
    }
    void scaleLengthRead(float m) override {
        events.push_back("M read");
        scaleLength = m;
    }
};

class CalcFretTableTest : public ::testing::Test {
protected:
    Recorder target;
    // The {} zero-fills the array. The test of a first calculation depends on this, and the array
    // is not reset between runs of one test.
    FretSpacing spacing{};

    FretCalcResult run(const std::string& m, const std::string& k, const std::string& n = "21",
                       const std::string& separator = ",") {
        // The string count is always "6"; N defaults to "21" and the separator to a comma.
        return CalcFretTable({m, k, n, "6"}, separator, target, target, spacing);
    }
    // Runs a calculation that must fail and returns its message.
    template <typename E>
    std::string failure(const std::string& m, const std::string& k, const std::string& n = "21") {
        try {
            run(m, k, n);
        } catch (const E& e) {
            return e.message();
        }
        ADD_FAILURE() << "no failure for " << m << " " << k << " " << n;
        return "";
    }
    // Reads column 1 of rows 1 to n; row 0 is the header.
    std::vector<std::string> distances(int32_t n) const {
        std::vector<std::string> texts;
        for (int32_t r = 1; r <= n; ++r) {
            texts.push_back(target.grid.cell(1, r));
        }
        return texts;
    }
};

TEST_F(CalcFretTableTest, DefaultsGiveTheTwentyOneRows) {
    // Each row gives the float spacing of one fret, the running float position, and the text with
    // one decimal. For example, 36.350830078125 + 34.31072998046875 = 70.66156005859375, shown as
    // "70,7".
    const struct {
        float spacing;
        float position;
        const char* text;
    } rows[] = {
        {36.350830078125f, 36.350830078125f, "36,4"},
        {34.31072998046875f, 70.66156005859375f, "70,7"},
        {32.3851318359375f, 103.04669189453125f, "103,0"},
        {30.56756591796875f, 133.6142578125f, "133,6"},
        {28.852020263671875f, 162.466278076171875f, "162,5"},
        {27.232757568359375f, 189.69903564453125f, "189,7"},
        {25.704376220703125f, 215.403411865234375f, "215,4"},
        {24.26177978515625f, 239.665191650390625f, "239,7"},
        {22.900115966796875f, 262.5653076171875f, "262,6"},
        {21.614898681640625f, 284.180206298828125f, "284,2"},
        {20.401824951171875f, 304.58203125f, "304,6"},
        {19.256805419921875f, 323.838836669921875f, "323,8"},
        {18.176055908203125f, 342.014892578125f, "342,0"},
        {17.15594482421875f, 359.17083740234375f, "359,2"},
        {16.193115234375f, 375.36395263671875f, "375,4"},
        {15.2843017578125f, 390.64825439453125f, "390,6"},
        {14.426513671875f, 405.07476806640625f, "405,1"},
        {13.616851806640625f, 418.691619873046875f, "418,7"},
        {12.852630615234375f, 431.54425048828125f, "431,5"},
        {12.1313018798828125f, 443.675537109375f, "443,7"},
        {11.4504547119140625f, 455.1259765625f, "455,1"},
    };
    // "647,7" reads as 647.70001220703125, the float closest to 647.7.
    const FretCalcResult result = run("647,7", "1,05946");

    EXPECT_EQ(result.ScaleLength, 647.70001220703125f);
    EXPECT_EQ(result.FretCount, 21);
    EXPECT_EQ(result.LastFretPos, 455.1259765625f);
    EXPECT_EQ(target.scaleLength, 647.70001220703125f);
    // 22 rows: the header and 21 frets.
    EXPECT_EQ(target.grid.rowCount(), 22);
    float position = 0;
    for (int r = 1; r <= 21; ++r) {
        SCOPED_TRACE(r);
        const auto& row = rows[r - 1];
        EXPECT_EQ(spacing[r - 1], row.spacing);
        // Adding the spacings as floats in fret order must give each stored position exactly.
        position += spacing[r - 1];
        EXPECT_EQ(position, row.position);
        EXPECT_EQ(result.FretPositions[r - 1], row.position);
        EXPECT_EQ(target.grid.cell(0, r), std::to_string(r));
        EXPECT_EQ(target.grid.cell(1, r), row.text);
    }
    EXPECT_EQ(target.grid.cell(0, 0), "");  // the header row is not the calculation's
    // K reads as the float 1.0594600439071655; the comparison widens it to double.
    EXPECT_EQ(result.IntervalCoef, 1.0594600439071655f);
    // Result entries past the last fret, up to MaxFrets, stay zero.
    for (int i = 21; i < MaxFrets; ++i) {
        EXPECT_EQ(result.FretPositions[i], 0.0f) << i;
    }
}

TEST_F(CalcFretTableTest, EffectsComeInTheirOrder) {
    run("647,7", "1,05946", "2");
    // M is reported before the row count. Then, for each fret in turn, column 0 is written before
    // column 1; 3 rows means the header and 2 frets.
    const std::vector<std::string> expected = {"M read",   "rows 3",   "cell 0 1",
                                               "cell 1 1", "cell 0 2", "cell 1 2"};
    EXPECT_EQ(target.events, expected);
}

TEST_F(CalcFretTableTest, FretCountBoundsAndKeptEntries) {
    const FretCalcResult fifty = run("647,7", "1,05946", "50");
    EXPECT_EQ(target.grid.rowCount(), 51);
    EXPECT_EQ(target.grid.cell(1, 50), "611,6");
    EXPECT_EQ(fifty.LastFretPos, 611.6300048828125f);
    // A copy of the spacings after 50 frets, to check that the ten-fret run leaves the entries
    // beyond it as they are.
    const FretSpacing afterFifty = spacing;

    const FretCalcResult ten = run("647,7", "1,05946", "10");
    EXPECT_EQ(target.grid.rowCount(), 11);
    // The result is this calculation's alone: none of the earlier positions.
    EXPECT_EQ(ten.FretPositions[9], ten.LastFretPos);
    // Index 10 is zero even though the fifty-fret run filled it.
    EXPECT_EQ(ten.FretPositions[10], 0.0f);
    for (int i = 10; i < MaxFrets; ++i) {
        EXPECT_EQ(spacing[i], afterFifty[i]) << i;
    }
    // The row count shrank to 11, but the grid still holds the cell of row 50.
    EXPECT_EQ(target.grid.cell(1, 50), "611,6");  // hidden, not erased

    // Filling with -1 shows that a two-fret run writes only entries 0 and 1.
    spacing.fill(-1.0f);
    run("647,7", "1,05946", "2");
    EXPECT_EQ(target.grid.rowCount(), 3);
    EXPECT_EQ(spacing[0], 36.350830078125f);
    EXPECT_EQ(spacing[1], 34.31072998046875f);
    EXPECT_EQ(spacing[2], -1.0f);
}

TEST_F(CalcFretTableTest, SpecialInputsGiveTheirTexts) {
    // The cases show the following: a separator alone reads as 0; M 0 with K 0 gives NaN; K 1
    // gives zero spacings. K 0.5 gives growing negative texts kept to four significant digits, so
    // 1295.4 is written "1295,0" and values of five integer digits switch to the "-2,008E4" form.
    // K -1 alternates, a negative M mirrors the signs, and spaces, a plus sign, an exponent or a
    // bare trailing "e" still read.
    const struct {
        const char* m;
        const char* k;
        float scaleLength;
        std::vector<std::string> first;
    } cases[] = {
        {",", "1,05946", 0.0f, {"0,0", "0,0", "0,0"}},
        {"0", "0", 0.0f, {"NAN", "NAN", "NAN"}},
        {"647,7", "1", 647.70001220703125f, {"0,0", "0,0", "0,0"}},
        {"647,7",
         "0,5",
         647.70001220703125f,
         {"-647,7", "-1943,0", "-4534,0", "-9716,0", "-2,008E4", "-4,081E4"}},
        {"647,7", "-1", 647.70001220703125f, {"1295,0", "0,0", "1295,0", "0,0"}},
        {"-647,7", "1,05946", -647.70001220703125f, {"-36,4", "-70,7", "-103,0"}},
        {"1e30", "1,05946", 1e30f, {"5,612E28", "1,091E29", "1,591E29"}},
        {"  +6,477E2 ", "1,05946", 647.70001220703125f, {"36,4", "70,7", "103,0"}},
        {"647,7e", "1,05946", 647.70001220703125f, {"36,4", "70,7", "103,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m) + " / " + c.k);
        run(c.m, c.k);
        // The listener gets M as read, in float.
        EXPECT_EQ(target.scaleLength, c.scaleLength);
        auto texts = distances(static_cast<int32_t>(c.first.size()));
        EXPECT_EQ(texts, c.first);
    }
}

TEST_F(CalcFretTableTest, NanCarriesThroughWithoutFailure) {
    // M 0 with K 0 gives NaN in every spacing and text, and no exception.
    const FretCalcResult result = run("0", "0");
    EXPECT_TRUE(std::isnan(result.LastFretPos));
    for (int i = 0; i < 21; ++i) {
        EXPECT_TRUE(std::isnan(spacing[i])) << i;
        EXPECT_EQ(target.grid.cell(1, i + 1), "NAN");
    }
    EXPECT_EQ(target.grid.cell(1, 21), "NAN");
}

TEST_F(CalcFretTableTest, PointSeparatorReadsAndWritesPoints) {
    // With a point separator, texts are read and written with a point. A comma text is then
    // refused with EConvertError's message.
    run("647.7", "1.05946", "21", ".");
    EXPECT_EQ(target.grid.cell(1, 1), "36.4");
    EXPECT_EQ(target.grid.cell(1, 21), "455.1");
    try {
        run("647,7", "1,05946", "21", ".");
        ADD_FAILURE() << "a comma read under a point separator";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'647,7' is not a valid floating point value");
    }
}

// Each failure leaves what was changed before it and nothing after it.
TEST_F(CalcFretTableTest, FailuresLeaveTheStatedState) {
    // Each case gives the failure's message and the events that came before it. Failures in M
    // leave no events, and failures in K come after "M read". A zero K, including -0 and 1e-50
    // (which reads as a float zero), fails only after the 22 rows are set. 1e39 is past float's
    // range and overflows, while 1e5000 is refused as text. In every case no spacing is written.
    const struct {
        const char* m;
        const char* k;
        const char* message;
        std::vector<std::string> events;
    } cases[] = {
        {"", "1,05946", "'' is not a valid floating point value", {}},
        {"647.7", "1,05946", "'647.7' is not a valid floating point value", {}},
        {"1 000", "1,05946", "'1 000' is not a valid floating point value", {}},
        {"1e39", "1,05946", "Floating point overflow", {}},
        {"1e5000", "1,05946", "'1e5000' is not a valid floating point value", {}},
        {"647,7", "abc", "'abc' is not a valid floating point value", {"M read"}},
        {"647,7", "-1e39", "Floating point overflow", {"M read"}},
        {"647,7", "0", "Floating point division by zero", {"M read", "rows 22"}},
        {"647,7", "-0", "Floating point division by zero", {"M read", "rows 22"}},
        {"647,7", "1e-50", "Floating point division by zero", {"M read", "rows 22"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m) + " / " + c.k);
        // The target and spacing last across cases, so each case clears the events and refills the
        // spacing with 7.
        target.events.clear();
        spacing.fill(7.0f);
        try {
            run(c.m, c.k);
            ADD_FAILURE() << "no failure";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(target.events, c.events);
        for (float s : spacing) {
            EXPECT_EQ(s, 7.0f);
        }
    }
}

TEST_F(CalcFretTableTest, ZeroCoefficientKeepsOldCells) {
    run("647,7", "1,05946", "21");
    // The grid is shrunk directly, without an event. The zero-K failure sets 22 rows before it
    // throws, so the row count comes back to 22 with the earlier cells still there.
    target.grid.setRowCount(5);
    EXPECT_EQ(failure<EZeroDivide>("647,7", "0"), "Floating point division by zero");
    EXPECT_EQ(target.grid.rowCount(), 22);
    EXPECT_EQ(target.grid.cell(1, 1), "36,4");
    EXPECT_EQ(target.grid.cell(1, 21), "455,1");
}

TEST_F(CalcFretTableTest, OverflowPartWayKeepsEarlierRows) {
    for (int r = 1; r <= 50; ++r) {
        target.grid.setCell(1, r, "old");
    }
    spacing.fill(7.0f);
    // With K 0.1 the distances grow until a float overflows. The last event is fret 35's cell, so
    // fret 36 fails before its spacing or cell is written.
    EXPECT_EQ(failure<EOverflow>("647,7", "0,1", "50"), "Floating point overflow");
    EXPECT_EQ(target.grid.rowCount(), 51);
    EXPECT_EQ(target.events.back(), "cell 1 35");
    for (int r = 1; r <= 35; ++r) {
        EXPECT_NE(target.grid.cell(1, r), "old") << r;
        EXPECT_NE(spacing[r - 1], 7.0f) << r;
    }
    for (int r = 36; r <= 50; ++r) {
        EXPECT_EQ(target.grid.cell(1, r), "old") << r;
        EXPECT_EQ(spacing[r - 1], 7.0f) << r;
    }
}

TEST_F(CalcFretTableTest, FretCountOutsideTheListIsRefused) {
    // Counts below 2, above 50, negative or at int32's maximum are refused with EConvertError
    // after M is read, before any row count is set.
    for (const char* n : {"0", "1", "51", "-5", "2147483647"}) {
        target.events.clear();
        EXPECT_THROW(run("647,7", "1,05946", n), EConvertError) << n;
        EXPECT_EQ(target.events, std::vector<std::string>{"M read"}) << n;
    }
    // A non-number gives the integer message, not the fret-count range message.
    EXPECT_EQ(failure<EConvertError>("647,7", "1,05946", "x"), "'x' is not a valid integer value");
}

TEST_F(CalcFretTableTest, DefaultTextsReadUnderAnySeparator) {
    for (const char* separator : {",", ".", "\xD9\xAB"}) {
        SCOPED_TRACE(separator);
        // The default texts for each separator read back to the same M and last position as
        // "647,7" and "1,05946".
        const FretCalcResult result =
            run(defaultScaleLengthText(separator), defaultIntervalCoefText(separator),
                defaultInputs(separator).fretCount, separator);
        EXPECT_EQ(result.ScaleLength, 647.70001220703125f);
        EXPECT_EQ(result.LastFretPos, 455.1259765625f);
    }
    EXPECT_EQ(defaultScaleLengthText(","), "647,7");
    EXPECT_EQ(defaultIntervalCoefText(","), "1,05946");
    const CalculationInputs defaults = defaultInputs("\xD9\xAB");
    // The literal is split because a hex escape would otherwise go on into the following digit.
    EXPECT_EQ(defaults.scaleLength,
              "647\xD9\xAB"
              "7");
    EXPECT_EQ(defaults.intervalCoef,
              "1\xD9\xAB"
              "05946");
    EXPECT_EQ(defaults.fretCount, "21");
    EXPECT_EQ(defaults.stringCount, "6");
}

// A program's first calculation finds its table all zero and writes only the
// frets it places.
TEST_F(CalcFretTableTest, FirstCalculationWritesOnlyItsFretsIntoAZeroTable) {
    // Depends on the fixture's zero-filled spacing: entries past fret 2 stay 0.
    run("647,7", "1,05946", "2");
    EXPECT_EQ(spacing[0], 36.350830078125f);
    EXPECT_EQ(spacing[1], 34.31072998046875f);
    for (int i = 2; i < MaxFrets; ++i) {
        EXPECT_EQ(spacing[i], 0.0f) << i;
    }
}

TEST(InputRules, CountsOutsideTheirListsAreRefusedWithTheirRange) {
    // count is checked when the text is read, and message when it is refused; a null message means
    // reading must succeed.
    const struct {
        int32_t (*read)(const std::string&);
        const char* text;
        int32_t count;        // where read
        const char* message;  // where refused
    } cases[] = {
        {readFretCount, "2", 2, nullptr},
        {readFretCount, "50", 50, nullptr},
        {readFretCount, "1", 0, "'1' is not a fret count from 2 to 50"},
        {readFretCount, "51", 0, "'51' is not a fret count from 2 to 50"},
        {readFretCount, "x", 0, "'x' is not a valid integer value"},
        {readStringCount, "4", 4, nullptr},
        {readStringCount, "6", 6, nullptr},
        {readStringCount, "3", 0, "'3' is not a string count from 4 to 6"},
        {readStringCount, "7", 0, "'7' is not a string count from 4 to 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // If read throws, neither expectation here runs; the catch then requires that a
            // message was expected and compares it.
            EXPECT_EQ(c.read(c.text), c.count);
            EXPECT_EQ(c.message, nullptr);
        } catch (const EConvertError& e) {
            ASSERT_NE(c.message, nullptr);
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

}  // namespace
}  // namespace grifograf
