#include "template_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "template_support.h"

namespace grifograf {
namespace {

using testing::calculate;
using testing::offLine;

TEST(TemplateGeometry, FretPositionsAreTheTablesSinglePrecisionValues) {
    for (const auto& [M, K, N] : {std::tuple{"647.7", "1.05946", 21},
                                  {"300", "1.05946", 50},
                                  {"1100", "1.05946", 2},
                                  {"628.65", "1.0594631", 24}}) {
        const auto run = calculate(M, K, N);
        ASSERT_EQ(run.calculation.positions, run.tablePositions) << M << " " << N;
        const TemplateGeometry g = buildTemplate(run.calculation, TemplateSettings{});
        ASSERT_EQ(g.frets.size(), static_cast<size_t>(N));
        for (size_t i = 0; i < g.frets.size(); ++i) {
            EXPECT_EQ(g.frets[i].position, static_cast<double>(run.tablePositions[i]));
            EXPECT_EQ(g.frets[i].line.from.x, g.frets[i].position);
            EXPECT_EQ(g.frets[i].line.to.x, g.frets[i].position);
        }
    }
}

// The template takes M, K and the positions as the calculation handed them
// over: nothing is read or summed again.
TEST(TemplateGeometry, ACompletedCalculationIsTakenAsItStands) {
    FretCalcResult result;
    result.ScaleLength = 650.25f;
    result.IntervalCoef = 1.0594631f;
    result.FretCount = 3;
    result.FretPositions = {10.5f, 20.25f, 0.1f, 99.0f};
    const CalculationInputs inputs{"650,25", "1,0594631", "3", "4"};
    const CompletedCalculation c = completedCalculation(result, inputs, ",");
    EXPECT_EQ(c.scaleLength, 650.25f);
    EXPECT_EQ(c.intervalCoef, 1.0594631f);
    EXPECT_EQ(c.positions, (std::vector<float>{10.5f, 20.25f, 0.1f}));
    EXPECT_EQ(c.stringCount, 4);
    EXPECT_EQ(c.inputs.intervalCoef, "1,0594631");
    EXPECT_EQ(c.decimalSeparator, ",");
    result.FretCount = MaxFrets + 1;  // never beyond the table
    EXPECT_EQ(completedCalculation(result, inputs, ",").positions.size(),
              static_cast<size_t>(MaxFrets));
    result.FretCount = -1;
    EXPECT_TRUE(completedCalculation(result, inputs, ",").positions.empty());
}

TEST(TemplateGeometry, BoardTapersFromTheNutWidthToTheEndWidthAtTheLastFret) {
    const auto run = calculate("647.7", "1.05946", 21);
    const TemplateGeometry g = buildTemplate(run.calculation, TemplateSettings{});
    const double last = run.tablePositions.back();

    EXPECT_EQ(g.nut.from.x, 0.0);
    EXPECT_EQ(g.nut.from.y, -21.5);
    EXPECT_EQ(g.nut.to.y, 21.5);
    // Each fret is one line across the whole board at its place.
    for (const FretMark& fret : g.frets) {
        const double width = 43.0 + 13.0 / last * fret.position;
        EXPECT_NEAR(fret.width, width, 1e-12);
        EXPECT_EQ(fret.line.from.y, -fret.width / 2);
        EXPECT_EQ(fret.line.to.y, fret.width / 2);
        EXPECT_FALSE(fret.slot);
    }
    EXPECT_EQ(g.frets.back().width, 56.0);
    EXPECT_EQ(g.boardLength, last + 6.0);
    EXPECT_EQ(g.outline[0].x, 0.0);
    EXPECT_EQ(g.outline[0].y, -21.5);
    EXPECT_EQ(g.outline[3].y, 21.5);
    EXPECT_EQ(g.outline[1].x, last + 6.0);
    EXPECT_NEAR(g.outline[2].y, (43.0 + 13.0 / last * (last + 6.0)) / 2, 1e-12);
    EXPECT_EQ(g.centre.from.x, 0.0);
    EXPECT_EQ(g.centre.to.x, static_cast<double>(647.7f));
    EXPECT_EQ(g.centre.from.y, 0.0);
    EXPECT_EQ(g.saddle.from.x, static_cast<double>(647.7f));
    EXPECT_EQ(g.saddle.to.y, 28.0);
    EXPECT_EQ(g.length(), static_cast<double>(647.7f));
    EXPECT_EQ(g.frets[11].numberText, "12");
    EXPECT_EQ(g.frets[11].positionText, "323.84");
}

TEST(TemplateGeometry, SlotsAreRectanglesOfTheirWidthCentredOnThePosition) {
    const auto run = calculate("647.7", "1.05946", 21);
    TemplateSettings settings;
    settings.slotWidth = 0.5;
    const TemplateGeometry g = buildTemplate(run.calculation, settings);
    for (const FretMark& fret : g.frets) {
        ASSERT_TRUE(fret.slot);
        const auto& r = *fret.slot;
        EXPECT_EQ(r[0].x, fret.position - 0.25);
        EXPECT_EQ(r[1].x, fret.position + 0.25);
        EXPECT_EQ(r[2].x, r[1].x);
        EXPECT_EQ(r[3].x, r[0].x);
        EXPECT_EQ(r[0].y, -fret.width / 2);
        EXPECT_EQ(r[2].y, fret.width / 2);
    }
}

TEST(TemplateGeometry, LabelsAndTitleFollowTheUnits) {
    const auto run = calculate("647.7", "1.05946", 12);
    TemplateSettings settings;
    settings.units = LengthUnit::Inches;
    const TemplateGeometry g = buildTemplate(run.calculation, settings);
    EXPECT_EQ(g.frets[11].positionText, "12.750");
    // 1270 mm is 50 in; with K = 2 the frets fall on 25, 37.5 and 43.75 in.
    const TemplateGeometry octaves = buildTemplate(calculate("1270", "2", 3).calculation, settings);
    EXPECT_EQ(octaves.frets[0].positionText, "25.000");
    EXPECT_EQ(octaves.frets[2].positionText, "43.750");
    EXPECT_EQ(g.titleLines[1], "Мензура M = 25.500 дюйм.; K = 1.05946; ладов: 12");

    const TemplateGeometry mm = buildTemplate(run.calculation, TemplateSettings{});
    EXPECT_EQ(mm.titleLines[1], "Мензура M = 647.7 мм; K = 1.05946; ладов: 12");
    EXPECT_EQ(mm.titleLines[2],
              "Ширина у порожка 43 мм, у 12-го лада 56 мм; за последним ладом 6 мм");
}

TEST(TemplateGeometry, NumberTextsRoundTheExactValue) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {{323.845, 2, "323.85"},  // stored just above
                          {0.145, 2, "0.14"},      // stored just below
                          {0.125, 2, "0.12"},      // an exact half: to even
                          {0.375, 2, "0.38"},     {-0.001, 2, "0.00"},
                          {12.0, 3, "12.000"},    {1e4, 3, "10000.000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(fixedText(c.value, c.decimals), c.text) << c.value;
    }
}

struct Refusal {
    const char* M;
    const char* K;
    int frets;
    TemplateSettings settings;
    const char* message;
};

TemplateSettings with(double TemplateSettings::*field, double value) {
    TemplateSettings settings;
    settings.*field = value;
    return settings;
}

TEST(TemplateGeometry, RefusesWhatCannotBeDrawn) {
    const Refusal cases[] = {
        {"647.7", "1.05946", 21, with(&TemplateSettings::nutWidth, 0),
         "The nut width must be greater than 0 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::nutWidth, NAN),
         "The nut width must be greater than 0 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::endWidth, -1),
         "The width at the last fret must be greater than 0 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::endWidth, -INFINITY),
         "The width at the last fret must be greater than 0 mm"},
        // Too large is named so, an infinity included.
        {"647.7", "1.05946", 21, with(&TemplateSettings::endWidth, INFINITY),
         "The width at the last fret must not be more than 10000 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::nutWidth, 10000.001),
         "The nut width must not be more than 10000 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::endMargin, 1e300),
         "The end margin must not be more than 10000 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::slotWidth, INFINITY),
         "The slot width must not be more than 10000 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::slotWidth, NAN),
         "The slot width must not be below 0 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::endMargin, -0.5),
         "The end margin must not be below 0 mm"},
        {"647.7", "1.05946", 21, with(&TemplateSettings::slotWidth, -0.1),
         "The slot width must not be below 0 mm"},
        // The last of 21 spacings at 647.7 mm is the narrowest.
        {"647.7", "1.05946", 21, with(&TemplateSettings::slotWidth, 12),
         "The slot width 12 mm is wider than the narrowest fret spacing, 11.450 mm"},
        // 0 / 0 carries a NaN through every position.
        {"0", "0", 5, {}, "The fret positions are not finite numbers"},
        // K below 1 runs the frets back past the nut.
        {"647.7", "0.9", 5, {}, "The frets do not follow one another away from the nut"},
        {"-647.7", "1.05946", 5, {}, "The frets do not follow one another away from the nut"},
        {"20000", "1.05946", 5, {}, "The template would be longer than 10000 mm"},
        // A board narrowing to nothing before it ends.
        {"647.7", "1.05946", 21, with(&TemplateSettings::endWidth, 0.01),
         "The board narrows to nothing before its end"},
    };
    for (const Refusal& c : cases) {
        const auto run = calculate(c.M, c.K, c.frets);
        try {
            buildTemplate(run.calculation, c.settings);
            ADD_FAILURE() << c.message;
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// Frets that crowd closer than a label's room (K well above 1, a short scale
// with many frets) keep only the labels that do not run into a neighbour's:
// in each column the labels stand at least LabelRoom apart, the first column
// clear of the saddle's label too; a label goes to the second column only
// where the first has no room, and is left out only where neither has. Every
// fret is still drawn, and listed in the table.
TEST(TemplateGeometry, CrowdedLabelsAreStaggeredOrLeftOut) {
    const struct {
        const char* M;
        const char* K;
        int frets;
        int beside;
        int staggered;
    } cases[] = {
        {"647.7", "1.05946", 21, 21, 0},
        {"300", "1.05946", 50, 48, 2},
        {"647.7", "1.5", 35, 14, 2},
        // The whole board within a label's room of the saddle.
        {"1", "1.05946", 50, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.M) + " " + c.K + " " + std::to_string(c.frets));
        const auto run = calculate(c.M, c.K, c.frets);
        const TemplateGeometry g = buildTemplate(run.calculation, TemplateSettings{});
        ASSERT_EQ(g.frets.size(), static_cast<size_t>(c.frets));
        EXPECT_EQ(positionRows(g).size(), static_cast<size_t>(c.frets));
        const double M = g.scaleLength;
        double lastBeside = -INFINITY;
        double lastStaggered = -INFINITY;
        int beside = 0;
        int staggered = 0;
        for (const FretMark& fret : g.frets) {
            const bool besideHasRoom =
                fret.position - lastBeside >= LabelRoom && M - fret.position >= LabelRoom;
            const bool staggeredHasRoom = fret.position - lastStaggered >= LabelRoom;
            switch (fret.labelPlace) {
                case LabelPlace::Beside:
                    EXPECT_TRUE(besideHasRoom) << fret.fret;
                    lastBeside = fret.position;
                    ++beside;
                    break;
                case LabelPlace::Staggered:
                    EXPECT_FALSE(besideHasRoom) << fret.fret;
                    EXPECT_TRUE(staggeredHasRoom) << fret.fret;
                    lastStaggered = fret.position;
                    ++staggered;
                    break;
                case LabelPlace::LeftOut:
                    EXPECT_FALSE(besideHasRoom) << fret.fret;
                    EXPECT_FALSE(staggeredHasRoom) << fret.fret;
                    break;
            }
        }
        EXPECT_EQ(beside, c.beside);
        EXPECT_EQ(staggered, c.staggered);
    }
}

// On a fanned board each edge's labels keep their room: the side with the
// shorter scale is the tighter. At 300 and 320 mm fret 47 lies 1.18 mm past
// fret 46 on the 300 mm side, 1.26 mm on the other (single-precision sums
// worked outside this program), so it is staggered, whichever side is the
// bass; 48 is beside again, 49 staggered, 50 beside.
TEST(TemplateGeometry, AFannedBoardsTighterEdgeDecidesItsLabels) {
    const struct {
        const char* M;
        const char* trebleScale;
    } cases[] = {{"300", "320"}, {"320", "300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.M) + " " + c.trebleScale);
        TemplateSettings settings;
        settings.trebleScale = c.trebleScale;
        const TemplateGeometry g =
            buildTemplate(calculate(c.M, "1.05946", 50).calculation, settings);
        ASSERT_TRUE(g.fanned);
        std::vector<int> staggered;
        std::vector<int> leftOut;
        for (const FretMark& fret : g.frets) {
            if (fret.labelPlace == LabelPlace::Staggered) {
                staggered.push_back(fret.fret);
            } else if (fret.labelPlace == LabelPlace::LeftOut) {
                leftOut.push_back(fret.fret);
            }
        }
        EXPECT_EQ(staggered, (std::vector<int>{47, 49}));
        EXPECT_EQ(leftOut, std::vector<int>{});
    }
}

// A refusal says what is wrong in figures that show it: two frets that single
// precision puts on one place, a slot width next to a spacing written with
// enough digits to tell them apart, and what makes a board too wide.
TEST(TemplateGeometry, RefusalsAtTheEdgesSayWhatIsWrong) {
    for (const Refusal& c : {
             Refusal{"647.7",
                     "1.5",
                     40,
                     {},
                     "Frets 39 and 40 fall on the same place, 647.700 mm from the nut"},
             Refusal{"647.7", "1", 5, {}, "Fret 1 falls on the nut"},
             // The last fret 0.003 mm from the nut: the taper carried on for the
             // end margin's 6 mm is what makes the board too wide.
             Refusal{"647.7",
                     "1.0000001",
                     50,
                     {},
                     "The board would be wider than 10000 mm at its end: it widens from 43 mm "
                     "at the nut to 56 mm at the last fret, 0.003 mm from the nut, and goes on "
                     "so for the 6 mm beyond it"},
         }) {
        const auto run = calculate(c.M, c.K, c.frets);
        try {
            buildTemplate(run.calculation, c.settings);
            ADD_FAILURE() << c.message;
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // A slot a hair wider than the narrowest spacing: the spacing is written
    // with as many decimals as show it narrower.
    CompletedCalculation close;
    close.scaleLength = 1000;
    close.intervalCoef = 1.05946f;
    close.positions = {100.0f, 102.14498f, 110.0f};
    TemplateSettings settings;
    settings.slotWidth = 2.145;
    try {
        buildTemplate(close, settings);
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_EQ(e.message(),
                  "The slot width 2.145 mm is wider than the narrowest fret spacing, 2.14498 mm");
    }
    EXPECT_EQ(fixedTextApart(5080.04, 5080, 1), "5080.04");
    EXPECT_EQ(fixedTextApart(5080.4, 5080, 1), "5080.4");
    EXPECT_EQ(fixedTextApart(2.144999, 2.145, 3), "2.144999");
    EXPECT_EQ(fixedTextApart(0.004, 0, 3), "0.004");
    EXPECT_EQ(fixedTextApart(0.0000123, 0, 3), "0.00001");
}

TEST(TemplateGeometry, TakesASlotExactlyAsWideAsTheNarrowestSpacing) {
    const auto run = calculate("647.7", "1.05946", 21);
    const auto& p = run.tablePositions;
    TemplateSettings settings;
    settings.slotWidth = static_cast<double>(p[20]) - p[19];
    EXPECT_NO_THROW(buildTemplate(run.calculation, settings));
    settings.slotWidth = std::nextafter(settings.slotWidth, 100.0);
    EXPECT_THROW(buildTemplate(run.calculation, settings), ETemplateError);
}

TEST(TemplateGeometry, NamesOfPapersAndUnitsReadBack) {
    for (const PaperSize paper :
         {PaperSize::A4, PaperSize::Letter, PaperSize::Legal, PaperSize::A3, PaperSize::Fit}) {
        EXPECT_EQ(paperFromName(paperName(paper)), paper);
    }
    EXPECT_EQ(paperFromName("A4"), std::nullopt);
    EXPECT_EQ(paperFromName(""), std::nullopt);
    EXPECT_EQ(unitsFromName("in"), LengthUnit::Inches);
    EXPECT_EQ(unitsFromName("mm"), LengthUnit::Millimetres);
    EXPECT_EQ(unitsFromName("cm"), std::nullopt);
}

// ---------------------------------------------------------------------------
// Strings and fanned frets.

// The point on a string at distance d from its nut end along the centre line.
Point alongString(const Line& string, double d) {
    const double t = d / (string.to.x - string.from.x);
    return {string.from.x + d, string.from.y + (string.to.y - string.from.y) * t};
}

TemplateSettings fannedSettings(const char* treble, int32_t perpendicular) {
    TemplateSettings s;
    s.trebleScale = treble;
    s.perpendicularFret = perpendicular;
    return s;
}

// Each side's distances are its own calculation's, bit for bit; each fret is
// the line through the two strings' points at those distances, ends on the
// board's edges, and the perpendicular fret is square to the centre line.
TEST(FannedBoard, FretsRunThroughBothCalculationsPointsFromEdgeToEdge) {
    const struct {
        const char* bass;
        const char* treble;
        const char* K;
        int frets;
        int32_t perpendicular;
    } cases[] = {
        {"686", "648", "1.05946", 24, 8},    {"686", "648", "1.05946", 24, 0},
        {"686", "648", "1.05946", 24, 24},   {"864", "914.4", "1.0594631", 21, 7},
        {"647.7", "610", "1.05946", 50, 12}, {"340", "330.5", "1.12246", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bass) + " / " + c.treble + ", fret " +
                     std::to_string(c.perpendicular));
        const auto bass = calculate(c.bass, c.K, c.frets);
        const auto treble = calculate(c.treble, c.K, c.frets);
        const TemplateGeometry g =
            buildTemplate(bass.calculation, fannedSettings(c.treble, c.perpendicular));
        ASSERT_TRUE(g.fanned);
        EXPECT_EQ(g.scaleLength, bass.calculation.scaleLength);
        EXPECT_EQ(g.trebleScale, treble.calculation.scaleLength);
        ASSERT_EQ(g.frets.size(), static_cast<size_t>(c.frets));
        ASSERT_EQ(g.strings.size(), 6u);
        const Line& first = g.strings.front();
        const Line& last = g.strings.back();
        // The strings' ends: the full scales apart along the centre line.
        EXPECT_NEAR(first.to.x - first.from.x, g.trebleScale, 1e-9);
        EXPECT_NEAR(last.to.x - last.from.x, g.scaleLength, 1e-9);
        const auto& o = g.outline;
        const auto onEdges = [&](const Line& line) {
            EXPECT_NEAR(offLine(line.from, o[0], o[1]), 0, 1e-9);
            EXPECT_NEAR(offLine(line.to, o[3], o[2]), 0, 1e-9);
        };
        const auto throughBoth = [&](const Line& line, double trebleDistance, double bassDistance) {
            EXPECT_NEAR(offLine(alongString(first, trebleDistance), line.from, line.to), 0, 1e-9);
            EXPECT_NEAR(offLine(alongString(last, bassDistance), line.from, line.to), 0, 1e-9);
        };
        onEdges(g.nut);
        throughBoth(g.nut, 0, 0);
        throughBoth(g.saddle, g.trebleScale, g.scaleLength);
        for (size_t i = 0; i < g.frets.size(); ++i) {
            const FretMark& fret = g.frets[i];
            EXPECT_EQ(fret.position, static_cast<double>(bass.tablePositions[i]));
            EXPECT_EQ(fret.treblePosition, static_cast<double>(treble.tablePositions[i]));
            onEdges(fret.line);
            throughBoth(fret.line, fret.treblePosition, fret.position);
            EXPECT_EQ(fret.trebleSideText, fret.numberText + ": " + fret.treblePositionText);
        }
        const Line& square =
            c.perpendicular == 0 ? g.nut : g.frets[static_cast<size_t>(c.perpendicular - 1)].line;
        EXPECT_EQ(square.from.x, square.to.x);
        // Nothing lies before x = 0, and something lies on it.
        double nearest = std::min(g.nut.from.x, g.nut.to.x);
        for (const Line& string : g.strings) {
            nearest = std::min(nearest, string.from.x);
        }
        EXPECT_EQ(nearest, 0.0);
        // Each edge ends the end margin past the last fret's end on it.
        EXPECT_NEAR(o[1].x - g.frets.back().line.from.x, g.settings.endMargin, 1e-9);
        EXPECT_NEAR(o[2].x - g.frets.back().line.to.x, g.settings.endMargin, 1e-9);
        EXPECT_EQ(g.centre.from.y, 0.0);
        EXPECT_NEAR(offLine(g.centre.from, g.nut.from, g.nut.to), 0, 1e-9);
        EXPECT_NEAR(offLine(g.centre.to, g.saddle.from, g.saddle.to), 0, 1e-9);
    }
}

// Strings evenly spaced across the nut and the saddle, the outer ones the
// settings' spread apart, their ends on the nut's and the saddle's lines.
TEST(FannedBoard, StringsAreEvenlySpacedAtBothEnds) {
    for (const char* strings : {"4", "5", "6"}) {
        SCOPED_TRACE(strings);
        auto run = calculate("686", "1.05946", 24);
        run.calculation.inputs.stringCount = strings;
        run.calculation.stringCount = std::stoi(strings);
        TemplateSettings s = fannedSettings("648", 8);
        s.nutStrings = 36.5;
        s.saddleStrings = 54;
        const TemplateGeometry g = buildTemplate(run.calculation, s);
        const size_t count = g.strings.size();
        ASSERT_EQ(count, static_cast<size_t>(std::stoi(strings)));
        EXPECT_EQ(g.strings.front().from.y, -36.5 / 2);
        EXPECT_EQ(g.strings.back().from.y, 36.5 / 2);
        EXPECT_EQ(g.strings.front().to.y, -54.0 / 2);
        EXPECT_EQ(g.strings.back().to.y, 54.0 / 2);
        for (size_t i = 1; i < count; ++i) {
            EXPECT_NEAR(g.strings[i].from.y - g.strings[i - 1].from.y, 36.5 / (count - 1), 1e-12);
            EXPECT_NEAR(g.strings[i].to.y - g.strings[i - 1].to.y, 54.0 / (count - 1), 1e-12);
            EXPECT_NEAR(offLine(g.strings[i].from, g.nut.from, g.nut.to), 0, 1e-9);
            EXPECT_NEAR(offLine(g.strings[i].to, g.saddle.from, g.saddle.to), 0, 1e-9);
        }
    }
}

// A fan of two equal scales, square at any fret, is today's square board,
// bit for bit; so is a board whose treble scale is not given.
TEST(FannedBoard, TwoEqualScalesAreTheSquareBoard) {
    const auto run = calculate("647.7", "1.05946", 21);
    TemplateSettings plain;
    plain.slotWidth = 0.6;
    const TemplateGeometry square = buildTemplate(run.calculation, plain);
    EXPECT_FALSE(square.fanned);
    // The square board as it always was: the nut on x = 0, the saddle on M.
    EXPECT_EQ(square.nut.from.x, 0.0);
    EXPECT_EQ(square.nut.to.x, 0.0);
    EXPECT_EQ(square.nut.from.y, -21.5);
    EXPECT_EQ(square.saddle.from.x, static_cast<double>(647.7f));
    EXPECT_EQ(square.centre.from.x, 0.0);
    EXPECT_EQ(square.boardLength, static_cast<double>(run.tablePositions.back()) + 6);
    EXPECT_EQ(square.strings.front().from.y, -(43.0 - 8) / 2);
    EXPECT_EQ(square.strings.front().to.x, static_cast<double>(647.7f));
    EXPECT_EQ(square.strings.front().to.y, -26.0);
    for (const int32_t perpendicular : {0, 8, 21}) {
        for (const char* treble : {"", "647.7", "647.70"}) {
            SCOPED_TRACE(std::string(treble) + " " + std::to_string(perpendicular));
            TemplateSettings s = plain;
            s.trebleScale = treble;
            s.perpendicularFret = perpendicular;
            const TemplateGeometry g = buildTemplate(run.calculation, s);
            EXPECT_FALSE(g.fanned);
            const auto sameLine = [](const Line& a, const Line& b) {
                EXPECT_EQ(a.from.x, b.from.x);
                EXPECT_EQ(a.from.y, b.from.y);
                EXPECT_EQ(a.to.x, b.to.x);
                EXPECT_EQ(a.to.y, b.to.y);
            };
            sameLine(g.nut, square.nut);
            sameLine(g.saddle, square.saddle);
            sameLine(g.centre, square.centre);
            for (size_t i = 0; i < g.strings.size(); ++i) {
                sameLine(g.strings[i], square.strings[i]);
            }
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(g.outline[i].x, square.outline[i].x);
                EXPECT_EQ(g.outline[i].y, square.outline[i].y);
            }
            for (size_t i = 0; i < g.frets.size(); ++i) {
                sameLine(g.frets[i].line, square.frets[i].line);
                EXPECT_EQ(g.frets[i].width, square.frets[i].width);
                for (size_t k = 0; k < 4; ++k) {
                    EXPECT_EQ((*g.frets[i].slot)[k].x, (*square.frets[i].slot)[k].x);
                    EXPECT_EQ((*g.frets[i].slot)[k].y, (*square.frets[i].slot)[k].y);
                }
                EXPECT_EQ(g.frets[i].trebleSideText, g.frets[i].numberText);
                EXPECT_TRUE(g.frets[i].treblePositionText.empty());
            }
            EXPECT_EQ(g.titleLines, square.titleLines);
        }
    }
}

// The default spread at the saddle narrows on a board too narrow for it, so
// that a board drawn before the strings came is drawn still.
TEST(FannedBoard, DefaultSaddleSpreadKeepsTheStringsOnANarrowBoard) {
    const auto run = calculate("450.5", "1.05946", 12);
    TemplateSettings narrow;
    narrow.nutWidth = 35;
    narrow.endWidth = 38;
    narrow.endMargin = 20;
    const TemplateGeometry g = buildTemplate(run.calculation, narrow);
    EXPECT_EQ(g.nutStrings, 27.0);
    EXPECT_LT(g.saddleStrings, 52.0);
    // At the board's end the outer strings keep 4 mm inside its edges (the
    // spread rounded down to a hundredth).
    const Line& first = g.strings.front();
    const double atEnd = first.from.y + (first.to.y - first.from.y) * g.boardLength / first.to.x;
    EXPECT_GE(atEnd - g.outline[1].y, 4.0);
    EXPECT_LT(atEnd - g.outline[1].y, 4.01);
    // Parallel edges: parallel strings.
    narrow.endWidth = 35;
    EXPECT_EQ(buildTemplate(run.calculation, narrow).saddleStrings, 27.0);
    EXPECT_EQ(buildTemplate(run.calculation, TemplateSettings{}).saddleStrings, 52.0);
}

TEST(FannedBoard, RefusesStringsAndFansThatCannotBeDrawn) {
    const auto run = calculate("686", "1.05946", 24);
    const auto settings = [](auto change) {
        TemplateSettings s;
        change(s);
        return s;
    };
    const struct {
        TemplateSettings settings;
        const char* message;
    } cases[] = {
        {settings([](TemplateSettings& s) { s.nutStrings = 0; }),
         "The strings' spread at the nut must be greater than 0 mm"},
        {settings([](TemplateSettings& s) { s.saddleStrings = -1; }),
         "The strings' spread at the saddle must be greater than 0 mm"},
        {settings([](TemplateSettings& s) { s.saddleStrings = NAN; }),
         "The strings' spread at the saddle must be greater than 0 mm"},
        {settings([](TemplateSettings& s) { s.nutStrings = INFINITY; }),
         "The strings' spread at the nut must not be more than 10000 mm"},
        {settings([](TemplateSettings& s) { s.nutStrings = 43.5; }),
         "The strings would leave the board: their spread is 43.5 mm at the nut and 52 mm at the "
         "saddle; narrow it or widen the board"},
        {settings([](TemplateSettings& s) { s.nutStrings = 647.7; }),
         "The strings would leave the board: their spread is 647.7 mm at the nut and 52 mm at the "
         "saddle; narrow it or widen the board"},
        {settings([](TemplateSettings& s) { s.saddleStrings = 70; }),
         "The strings would leave the board: their spread is 35 mm at the nut and 70 mm at the "
         "saddle; narrow it or widen the board"},
        {settings([](TemplateSettings& s) { s.perpendicularFret = 25; }),
         "The perpendicular fret must be one of 0 (the nut) to 24, the last fret, not 25"},
        {settings([](TemplateSettings& s) { s.perpendicularFret = -1; }),
         "The perpendicular fret must be one of 0 (the nut) to 50, not -1"},
        {settings([](TemplateSettings& s) { s.trebleScale = "abc"; }),
         "The treble scale length: 'abc' is not a valid floating point value"},
        {settings([](TemplateSettings& s) { s.trebleScale = "648,5"; }),
         "The treble scale length: '648,5' is not a valid floating point value"},
        {settings([](TemplateSettings& s) { s.trebleScale = "0"; }),
         "The treble scale length must be greater than 0 mm"},
        {settings([](TemplateSettings& s) { s.trebleScale = "-648"; }),
         "The treble scale length must be greater than 0 mm"},
        {settings([](TemplateSettings& s) { s.trebleScale = "20000"; }),
         "The template would be longer than 10000 mm"},
        {settings([](TemplateSettings& s) {
             s.trebleScale = "100";
             s.perpendicularFret = 8;
         }),
         "Fret 1 would cross the nut at the board's edge: the two scales lie too far apart"},

    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            buildTemplate(run.calculation, c.settings);
            ADD_FAILURE() << "drawn";
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Strings all but on one line slant the frets so far that fret 1's bass
    // end would come before the nut's.
    auto tiny = calculate("6", "1.86", 24);
    TemplateSettings crossing = settings([](TemplateSettings& s) {
        s.trebleScale = "8";
        s.nutStrings = 1e-101;
    });
    try {
        buildTemplate(tiny.calculation, crossing);
        ADD_FAILURE() << "drawn";
    } catch (const ETemplateError& e) {
        EXPECT_EQ(
            e.message(),
            "Fret 1 would cross the nut at the board's edge: the two scales lie too far apart");
    }
}

// Whether two convex polygons share more than a boundary, by their
// separating axes: the normals of their sides.
template <size_t N>
bool polygonsOverlap(const std::array<Point, N>& a, const std::array<Point, N>& b) {
    for (const auto* polygon : {&a, &b}) {
        for (size_t i = 0; i < N; ++i) {
            const Point& p = (*polygon)[i];
            const Point& q = (*polygon)[(i + 1) % N];
            const double nx = q.y - p.y;
            const double ny = p.x - q.x;
            const auto extent = [&](const std::array<Point, N>& corners) {
                double low = INFINITY;
                double high = -INFINITY;
                for (const Point& c : corners) {
                    low = std::min(low, c.x * nx + c.y * ny);
                    high = std::max(high, c.x * nx + c.y * ny);
                }
                return std::pair{low, high};
            };
            const auto [lowA, highA] = extent(a);
            const auto [lowB, highB] = extent(b);
            if (highA <= lowB || highB <= lowA) {
                return false;
            }
        }
    }
    return true;
}

// Slanted slots are compared where they really meet: the widest slot a
// fanned board takes leaves every pair of neighbouring slot outlines apart,
// and a slot a little wider makes two of them overlap, at the edge where the
// frets crowd. The refusals name the pair, the edge and how far they overlap
// (the overlap worked out from the SVG's fret lines moved half the width
// square to themselves).
TEST(FannedBoard, SlotsMayNotOverlapAtEitherEdge) {
    const struct {
        const char* bass;
        const char* treble;
        int32_t frets;
        int32_t perpendicular;
        double refused;
        const char* message;
    } cases[] = {
        {"686", "648", 21, 8, 11.2,
         "The slots of frets 20 and 21 would overlap by 0.141 mm at the board's treble edge: the "
         "slot width 11.2 mm is too wide there"},
        {"200", "180", 50, 0, 0.58,
         "The slots of frets 49 and 50 would overlap by 0.014 mm at the board's treble edge: the "
         "slot width 0.58 mm is too wide there"},
        {"600", "700", 24, 12, 8.06,
         "The slots of frets 23 and 24 would overlap by 0.172 mm at the board's bass edge: the "
         "slot width 8.06 mm is too wide there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bass) + "/" + c.treble);
        const CompletedCalculation calculation = calculate(c.bass, "1.05946", c.frets).calculation;
        TemplateSettings settings = fannedSettings(c.treble, c.perpendicular);
        const auto build = [&](double width) {
            settings.slotWidth = width;
            return buildTemplate(calculation, settings);
        };
        try {
            build(c.refused);
            ADD_FAILURE() << "drawn";
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // The widest width taken, to within a nanometre.
        double taken = 0;
        double refused = c.refused;
        while (refused - taken > 1e-6) {
            const double middle = (taken + refused) / 2;
            try {
                build(middle);
                taken = middle;
            } catch (const ETemplateError&) {
                refused = middle;
            }
        }
        const auto anyOverlap = [](const TemplateGeometry& g) {
            for (size_t i = 1; i < g.frets.size(); ++i) {
                if (polygonsOverlap(*g.frets[i - 1].slot, *g.frets[i].slot)) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_FALSE(anyOverlap(build(taken)));
        // The same outlines 0.1 µm wider on each side along the board: the
        // overlap the next width refused stands for.
        TemplateGeometry wider = build(taken);
        for (FretMark& fret : wider.frets) {
            std::array<Point, 4>& corners = *fret.slot;
            corners[0].x -= 1e-4;
            corners[3].x -= 1e-4;
            corners[1].x += 1e-4;
            corners[2].x += 1e-4;
        }
        EXPECT_TRUE(anyOverlap(wider));
    }
}

// A default spread the board narrows is a round number, as a given one
// would be: the title writes it so. Where 52 mm fits, 52 mm it is.
TEST(FannedBoard, ANarrowedDefaultSpreadIsRoundedDownToAHundredth) {
    const auto run = calculate("686", "1.05946", 24);
    TemplateSettings s = fannedSettings("648", 0);
    s.endWidth = 45;
    const TemplateGeometry g = buildTemplate(run.calculation, s);
    EXPECT_EQ(g.saddleStrings, 37.66);
    EXPECT_EQ(g.titleLines[4], "Струн: 6; между крайними у порожка 35 мм, у седла 37.66 мм");
    EXPECT_EQ(buildTemplate(calculate("647.7", "1.05946", 50).calculation, TemplateSettings{})
                  .saddleStrings,
              52.0);
}

// A fanned board's title says what fans it; the labels give both sides.
TEST(FannedBoard, TitleAndLabelsNameBothSides) {
    const auto run = calculate("686", "1.05946", 24);
    const TemplateGeometry g = buildTemplate(run.calculation, fannedSettings("648", 8));
    ASSERT_EQ(g.titleLines.size(), 7u);
    EXPECT_EQ(g.titleLines[3],
              "Веерные лады: мензура 1-й струны 648 мм, 6-й 686 мм; "
              "перпендикулярен 8-й лад");
    EXPECT_EQ(g.titleLines[4], "Струн: 6; между крайними у порожка 35 мм, у седла 52 мм");
    EXPECT_EQ(g.titleLines[6], "Расстояния от порожка вдоль оси грифа, в мм: у 1-й струны и у 6-й");
    EXPECT_EQ(g.frets[11].positionText, "342.99");
    EXPECT_EQ(g.frets[11].treblePositionText, "323.99");
    EXPECT_EQ(g.frets[11].trebleSideText, "12: 323.99");
    const std::vector<PositionRow> rows = positionRows(g);
    EXPECT_EQ(rows[0].trebleFromNut, g.frets[0].treblePosition);
    EXPECT_EQ(rows[1].trebleFromPrevious, g.frets[1].treblePosition - g.frets[0].treblePosition);
    EXPECT_EQ(rows[2].trebleToSaddle, static_cast<double>(648.0f) - g.frets[2].treblePosition);
    EXPECT_EQ(rows[2].toSaddle, static_cast<double>(686.0f) - g.frets[2].position);
}

}  // namespace
}  // namespace grifograf
