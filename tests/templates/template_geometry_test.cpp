#include "template_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "template_support.h"

namespace grifograf {
namespace {

using testing::calculate;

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

}  // namespace
}  // namespace grifograf
