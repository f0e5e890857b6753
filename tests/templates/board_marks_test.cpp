// The board as it is built: every mark worked out again from the board's
// construction (the strings evenly spread, 35 mm at the nut and 52 mm at the
// saddle by default) and the table's own positions, never from the marks'
// code; and every fret where the theoretical board has it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "decimal_text.h"
#include "template_geometry.h"
#include "template_support.h"

namespace grifograf {
namespace {

using testing::calculate;
using testing::fannedBoard;
using testing::offLine;

// Tolerance for points the test derives by its own formula; matches the code must hit exactly use
// EXPECT_EQ instead.
constexpr double Close = 1e-9;  // mm: a point worked out another way

// A default square board's string s (0 from the treble side) at x: the
// strings spread evenly, 35 mm at the nut (x = 0), 52 mm at the saddle (x = M).
double squareStringY(int s, double x, double M, int strings = 6) {
    // Worked example: string 0 of 6 runs from y -17.5 at the nut to -26.0 at the saddle, so at x =
    // M/2 it lies at -21.75; string 5 mirrors it at positive y.
    const double atNut = -17.5 + 35.0 * s / (strings - 1);
    const double atSaddle = -26.0 + 52.0 * s / (strings - 1);
    return atNut + (atSaddle - atNut) * x / M;
}

// Marks must leave the board itself alone: every fret line, fret position and the nut's and
// saddle's x ends equal the unmarked build exactly, not merely closely.
void expectFretsUnmoved(const TemplateGeometry& marked, const TemplateGeometry& plain) {
    ASSERT_EQ(marked.frets.size(), plain.frets.size());
    for (size_t i = 0; i < plain.frets.size(); ++i) {
        EXPECT_EQ(marked.frets[i].line.from.x, plain.frets[i].line.from.x) << i;
        EXPECT_EQ(marked.frets[i].line.from.y, plain.frets[i].line.from.y) << i;
        EXPECT_EQ(marked.frets[i].line.to.x, plain.frets[i].line.to.x) << i;
        EXPECT_EQ(marked.frets[i].line.to.y, plain.frets[i].line.to.y) << i;
        EXPECT_EQ(marked.frets[i].position, plain.frets[i].position) << i;
    }
    EXPECT_EQ(marked.nut.from.x, plain.nut.from.x);
    EXPECT_EQ(marked.nut.to.x, plain.nut.to.x);
    EXPECT_EQ(marked.saddle.from.x, plain.saddle.from.x);
    EXPECT_EQ(marked.saddle.to.x, plain.saddle.to.x);
}

// A tick: StringTickLength long, square to its string, through its point,
// from the treble side to the bass side.
void expectTick(const StringMark& mark, const Line& string) {
    const Line& t = mark.tick;
    // The length must be 3 within 1e-12, and a zero dot product with the string's direction makes
    // the tick square to it.
    EXPECT_NEAR(std::hypot(t.to.x - t.from.x, t.to.y - t.from.y), 3.0, 1e-12);
    const double along = (t.to.x - t.from.x) * (string.to.x - string.from.x) +
                         (t.to.y - t.from.y) * (string.to.y - string.from.y);
    EXPECT_NEAR(along, 0.0, 1e-9);
    // Its midpoint is the mark's point, so the tick is centred on it.
    EXPECT_NEAR((t.from.x + t.to.x) / 2, mark.at.x, 1e-12);
    EXPECT_NEAR((t.from.y + t.to.y) / 2, mark.at.y, 1e-12);
    // y grows from treble to bass (string 0 sits at negative y), so from lies on the treble side.
    EXPECT_LT(t.from.y, t.to.y);
}

// Two settings are tried: a setback for each of the six strings, and a single setback that stands
// for all six.
TEST(BoardMarks, SaddleSetbacksLieOnEachStringPastItsScale) {
    const auto run = calculate("647.7", "1.05946", 21);
    // The float literal rounds 647.7 to single precision; the exact comparisons of x below hold
    // only against that value.
    const double M = 647.7f;
    const TemplateGeometry plain = buildTemplate(run.calculation, {});
    for (const auto& setbacks :
         {std::vector<double>{1.5, 2, 2.5, 3, 3.5, 4.25}, std::vector<double>{2.5}}) {
        TemplateSettings s;
        s.saddleSetbacks = setbacks;
        const TemplateGeometry g = buildTemplate(run.calculation, s);
        expectFretsUnmoved(g, plain);
        ASSERT_EQ(g.saddleMarks.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const StringMark& mark = g.saddleMarks[static_cast<size_t>(i)];
            const double d = setbacks.size() == 1 ? setbacks[0] : setbacks[static_cast<size_t>(i)];
            EXPECT_EQ(mark.string, i + 1);
            EXPECT_EQ(mark.offset, d);
            // Worked example: string 1 with d = 1.5 lies at x = M + 1.5 and y = squareStringY(0, M
            // + 1.5, M), about -26.02, just past the saddle's -26.
            EXPECT_EQ(mark.at.x, M + d);
            EXPECT_NEAR(mark.at.y, squareStringY(i, M + d, M), Close);
            expectTick(mark, g.strings[static_cast<size_t>(i)]);
        }
        // Through the outer two, across the end width.
        ASSERT_TRUE(g.compensatedSaddle);
        const Line& line = *g.compensatedSaddle;
        EXPECT_EQ(line.from.y, -28.0);
        EXPECT_EQ(line.to.y, 28.0);
        // Only the first and last saddle points are held to the line.
        EXPECT_LT(offLine(g.saddleMarks.front().at, line.from, line.to), Close);
        EXPECT_LT(offLine(g.saddleMarks.back().at, line.from, line.to), Close);
        // The drawing reaches the farthest tick's end.
        EXPECT_GE(g.length(), g.saddleMarks.back().tick.to.x);
        EXPECT_GE(g.length(), g.saddleMarks.back().tick.from.x);
    }
}

TEST(BoardMarks, NutOffsetsMoveEachStringsNutPointTowardsTheSaddle) {
    const auto run = calculate("647.7", "1.05946", 21);
    const double M = 647.7f;
    TemplateSettings s;
    s.nutOffsets = {0.5, 0.25, 0, 0.75, 1, 1.25};
    const TemplateGeometry g = buildTemplate(run.calculation, s);
    expectFretsUnmoved(g, buildTemplate(run.calculation, {}));
    ASSERT_EQ(g.nutMarks.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const StringMark& mark = g.nutMarks[static_cast<size_t>(i)];
        // With the nut at x = 0, each mark's x is its offset itself; string 3's offset of 0 leaves
        // its point on the nut.
        EXPECT_EQ(mark.at.x, s.nutOffsets[static_cast<size_t>(i)]);
        EXPECT_NEAR(mark.at.y, squareStringY(i, mark.at.x, M), Close);
        expectTick(mark, g.strings[static_cast<size_t>(i)]);
    }
    ASSERT_TRUE(g.compensatedNut);
    // Unlike the saddle line's span of -28 to 28, the compensated nut line spans -21.5 to 21.5.
    EXPECT_EQ(g.compensatedNut->from.y, -21.5);
    EXPECT_EQ(g.compensatedNut->to.y, 21.5);
    EXPECT_LT(offLine(g.nutMarks.front().at, g.compensatedNut->from, g.compensatedNut->to), Close);
    EXPECT_LT(offLine(g.nutMarks.back().at, g.compensatedNut->from, g.compensatedNut->to), Close);
}

// On a fanned board each mark lies on its own string's line, its setback or
// offset measured along the centre line's direction from the string's end.
TEST(BoardMarks, MarksOfAFannedBoardFollowEachSlantingString) {
    TemplateSettings s;
    s.saddleSetbacks = {1, 1.5, 2, 2.5, 3, 3.5};
    // One value, 0.5, stands for every string's nut offset.
    s.nutOffsets = {0.5};
    // Inches are chosen, yet the distances below are compared in the raw numbers given, so the
    // unit choice does not scale the marks' geometry.
    s.units = LengthUnit::Inches;
    const TemplateGeometry g = fannedBoard(s);
    const TemplateGeometry plain = fannedBoard();
    expectFretsUnmoved(g, plain);
    for (size_t i = 0; i < 6; ++i) {
        const Line& string = plain.strings[i];
        EXPECT_LT(offLine(g.saddleMarks[i].at, string.from, string.to), Close) << i;
        // The setback is measured in x from the string's saddle end, since the centre line runs
        // along x, not along the slanting string.
        EXPECT_NEAR(g.saddleMarks[i].at.x - string.to.x, s.saddleSetbacks[i], 1e-12) << i;
        EXPECT_LT(offLine(g.nutMarks[i].at, string.from, string.to), Close) << i;
        EXPECT_NEAR(g.nutMarks[i].at.x - string.from.x, 0.5, 1e-12) << i;
        expectTick(g.saddleMarks[i], string);
        expectTick(g.nutMarks[i], string);
    }
    // The slanting saddle line runs through the outer two points.
    const Line& line = *g.compensatedSaddle;
    EXPECT_LT(offLine(g.saddleMarks[0].at, line.from, line.to), Close);
    EXPECT_LT(offLine(g.saddleMarks[5].at, line.from, line.to), Close);
}

TEST(BoardMarks, ZeroFretStandsOnTheNutAndTheGuideBehindIt) {
    const auto run = calculate("647.7", "1.05946", 21);
    // Tried with no slot (0) and with a 0.6 slot; only the latter gives the zero fret a slot
    // outline.
    for (const double slot : {0.0, 0.6}) {
        TemplateSettings s;
        s.zeroFret = 3.5;
        s.slotWidth = slot;
        const TemplateGeometry g = buildTemplate(run.calculation, s);
        expectFretsUnmoved(g, buildTemplate(run.calculation, {}));
        ASSERT_TRUE(g.zeroFret);
        EXPECT_EQ(g.zeroFret->fret, 0);
        EXPECT_EQ(g.zeroFret->cut.from.x, 0.0);
        EXPECT_EQ(g.zeroFret->cut.from.y, -21.5);
        EXPECT_EQ(g.zeroFret->cut.to.y, 21.5);
        ASSERT_TRUE(g.stringGuide);
        // The guide stands zeroFret behind the nut, at x = -3.5, and becomes the nearest point of
        // the drawing.
        EXPECT_EQ(g.stringGuide->from.x, -3.5);
        EXPECT_EQ(g.stringGuide->to.x, -3.5);
        EXPECT_EQ(g.stringGuide->from.y, -21.5);
        EXPECT_EQ(g.nearest(), -3.5);
        EXPECT_EQ(g.zeroFret->slot.has_value(), slot > 0);
        if (slot > 0) {
            // Corners 0 and 2 lie half the slot width either side of x = 0: 0.6 / 2 = 0.3.
            EXPECT_EQ((*g.zeroFret->slot)[0].x, -0.3);
            EXPECT_EQ((*g.zeroFret->slot)[2].x, 0.3);
        }
    }
    // A fanned board's guide is its slanting nut moved back along the centre line.
    TemplateSettings s;
    s.zeroFret = 2;
    const TemplateGeometry fan = fannedBoard(s);
    // The fanned guide is the nut shifted 2 back in x at both ends, keeping its slant and its y.
    EXPECT_EQ(fan.stringGuide->from.x, fan.nut.from.x - 2);
    EXPECT_EQ(fan.stringGuide->to.x, fan.nut.to.x - 2);
    EXPECT_EQ(fan.stringGuide->to.y, fan.nut.to.y);
}

// A banjo's drone string: its own nut at its fret on its line, the frets
// below it stopping at the string beside it.
TEST(BoardMarks, AShortStringStartsAtItsFretAndTheFretsBelowStopBesideIt) {
    // Five strings, so the spread formula below gets strings = 5.
    const auto run = calculate("660", "1.05946", 22, 5);
    const double M = 660.0f;
    const TemplateGeometry plain = buildTemplate(run.calculation, {});
    // Both outer strings are tried: string 5 (bass) from fret 5 and string 1 (treble) from fret 3.
    for (const auto& [string, fret] : {std::pair{5, 5}, std::pair{1, 3}}) {
        TemplateSettings s;
        s.shortString = TemplateSettings::ShortString{string, fret};
        s.slotWidth = 0.5;
        s.zeroFret = 4;
        const TemplateGeometry g = buildTemplate(run.calculation, s);
        expectFretsUnmoved(g, plain);
        ASSERT_TRUE(g.peg);
        // Frets count from 1 but tablePositions from 0, so fret 5 sits at tablePositions[4].
        const double p = run.tablePositions[static_cast<size_t>(fret - 1)];
        EXPECT_EQ(g.peg->at.x, p);
        EXPECT_NEAR(g.peg->at.y, squareStringY(string - 1, p, M, 5), Close);
        EXPECT_EQ(g.strings[static_cast<size_t>(string - 1)].from.x, p);
        EXPECT_EQ(g.strings[static_cast<size_t>(string - 1)].to.x, M);
        // The string next to the short one, from 0: index 3 (string 4) beside string 5, index 1
        // (string 2) beside string 1.
        const int beside = string == 1 ? 1 : 3;  // from 0
        const bool treble = string == 1;
        // The zero fret is checked with the others, since it too lies below the short string's
        // fret.
        std::vector<const FretMark*> frets{&*g.zeroFret};
        for (const FretMark& f : g.frets) {
            frets.push_back(&f);
        }
        for (const FretMark* f : frets) {
            SCOPED_TRACE(f->fret);
            const double x = f->line.from.x;
            // Below the start fret the short string is absent, so the fret crosses 4 strings and
            // its cut stops at the neighbour on the short string's side, while the other end keeps
            // the full line.
            if (f->fret < fret) {
                EXPECT_EQ(f->stringsCrossed, 4);
                const Point& stop = treble ? f->cut.from : f->cut.to;
                const Point& kept = treble ? f->cut.to : f->cut.from;
                EXPECT_EQ(stop.x, x);
                EXPECT_NEAR(stop.y, squareStringY(beside, x, M, 5), Close);
                EXPECT_EQ(kept.y, (treble ? f->line.to : f->line.from).y);
                // Its slot follows the shortened line.
                EXPECT_EQ((*f->slot)[treble ? 0 : 3].y, stop.y);
            } else {
                // From the start fret on, all five strings are crossed and the cut spans the whole
                // line.
                EXPECT_EQ(f->stringsCrossed, 5);
                EXPECT_EQ(f->cut.from.y, f->line.from.y);
                EXPECT_EQ(f->cut.to.y, f->line.to.y);
                EXPECT_EQ((*f->slot)[3].y, f->line.to.y);
            }
        }
    }
}

TEST(BoardMarks, ListsOfLengthsAndTheShortStringReadAsTyped) {
    // An empty text gives no values; values are split at '/', blanks before them are dropped, and
    // the decimal separator is the one passed, so '1,5' with ',' reads as 1.5.
    EXPECT_EQ(readLengthList("", ","), std::vector<double>{});
    EXPECT_EQ(readLengthList("2", "."), std::vector<double>{2});
    EXPECT_EQ(readLengthList("1,5/2/ 2,25", ","), (std::vector<double>{1.5, 2, 2.25}));
    // Signs and exponents read too: '1e1' gives 10.
    EXPECT_EQ(readLengthList("-0.5/1e1", "."), (std::vector<double>{-0.5, 10}));
    for (const auto& [text, message] : {std::pair{"1/x", "'x' is not a valid floating point value"},
                                        {"1//2", "'' is not a valid floating point value"},
                                        {"2/", "'' is not a valid floating point value"},
                                        {"1.5", "'1.5' is not a valid floating point value"}}) {
        // Each bad text must throw EConvertError naming the offending piece; an empty piece
        // between or after slashes is refused, and '1.5' fails because the separator here is ','.
        try {
            readLengthList(text, ",");
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), message) << text;
        }
    }
    EXPECT_EQ(lengthListText({1.5, 2, 0.1}, ","), "1,5/2/0,1");
    EXPECT_EQ(lengthListText({}, ","), "");

    // An empty text means no short string; otherwise the form is S@F with whole numbers only.
    EXPECT_FALSE(readShortString(""));
    const auto banjo = readShortString("5@5");
    ASSERT_TRUE(banjo);
    EXPECT_EQ(banjo->string, 5);
    EXPECT_EQ(banjo->fret, 5);
    EXPECT_EQ(shortStringText(banjo), "5@5");
    EXPECT_EQ(shortStringText(std::nullopt), "");
    // Missing parts, letters, a third part or a fractional fret all get the same message.
    for (const char* text : {"5", "5@", "@5", "a@5", "5@5@5", "5@1.5"}) {
        try {
            readShortString(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + std::string(text) + "' is not a string and a fret as S@F");
        }
    }
}

// Each case changes default settings once and must be refused by buildTemplate with exactly its
// message; the block after the loop shows the limits are tight.
TEST(BoardMarks, RefusesMarksThatCannotBePlaced) {
    const auto run = calculate("647.7", "1.05946", 21);
    const double first = run.tablePositions[0];
    const double last = run.tablePositions[20];
    const double M = 647.7f;
    using Change = std::function<void(TemplateSettings&)>;
    const struct {
        Change change;
        std::string message;
    } cases[] = {
        {[](TemplateSettings& s) { s.saddleSetbacks.assign(7, 1.0); },
         "The saddle setbacks give 7 values, more than 6 strings"},
        {[](TemplateSettings& s) { s.saddleSetbacks.assign(5, 1.0); },
         "The saddle setbacks give 5 values for 6 strings: give one for each string, or one for "
         "all"},
        {[](TemplateSettings& s) {
             // Two values fit neither rule, one for each string or one for all.
             s.nutOffsets = {1, 2};
         },
         "The nut offsets give 2 values for 6 strings: give one for each string, or one for all"},
        {[](TemplateSettings& s) { s.saddleSetbacks = {1, 1, NAN, 1, 1, 1}; },
         "The saddle setback of string 3 is not a number"},
        {[](TemplateSettings& s) { s.saddleSetbacks = {INFINITY}; },
         "The saddle setback of string 1 must not be more than 10000 mm"},
        // A saddle point on the last fret is before it no more than behind it.
        {[&](TemplateSettings& s) { s.saddleSetbacks = {last - M}; },
         "The saddle setback of string 1, " + shortestText(last - M) +
             " mm, puts its saddle point before fret 21"},
        {[](TemplateSettings& s) { s.saddleSetbacks = {2, 2, 2, 2, 2, -300}; },
         "The saddle setback of string 6, -300 mm, puts its saddle point before fret 21"},
        {[&](TemplateSettings& s) { s.nutOffsets = {0, 0, 0, first, 0, 0}; },
         "The nut offset of string 4, " + shortestText(first) + " mm, reaches fret 1"},
        {[](TemplateSettings& s) { s.nutOffsets = {-0.1}; },
         "The nut offset of string 1 must not be below 0 mm: the nut moves towards the saddle"},
        {[](TemplateSettings& s) { s.zeroFret = -0.5; },
         "The zero fret's string guide must not be below 0 mm behind it"},
        {[](TemplateSettings& s) { s.zeroFret = NAN; },
         "The zero fret's string guide must not be below 0 mm behind it"},
        {[](TemplateSettings& s) { s.zeroFret = 350.5; },
         "The zero fret's string guide must not be more than 350 mm behind it, the headstock's "
         "length"},
        {[](TemplateSettings& s) {
             s.shortString = {{3, 5}};
         },
         "A string that starts at a fret must be an outer one, not string 3"},
        {[](TemplateSettings& s) {
             // String 5 is refused as well: on six strings only 1 and 6 are outer.
             s.shortString = {{5, 5}};
         },
         "A string that starts at a fret must be an outer one, 1 or 6, not 5"},
        {[](TemplateSettings& s) {
             // Fret 22 lies past this board's 21 frets.
             s.shortString = {{6, 22}};
         },
         "A string can start at fret 1 to 21, the last fret, not at 22"},
        {[](TemplateSettings& s) {
             // Fret 0 is refused with a range of 1 to 50, not the board's 21.
             s.shortString = {{6, 0}};
         },
         "A string can start at fret 1 to 50, not at 0"},
        // The short string's nut offset reaches the fret after its own nut.
        {[&](TemplateSettings& s) {
             s.shortString = {{6, 5}};
             // With string 6 starting at fret 5, its offset counts from that fret, so the full gap
             // to fret 6 reaches fret 6.
             s.nutOffsets = {0, 0, 0, 0, 0, run.tablePositions[5] - run.tablePositions[4]};
         },
         "The nut offset of string 6, " +
             shortestText(double{run.tablePositions[5]} - run.tablePositions[4]) +
             " mm, reaches fret 6"},
    };
    for (const auto& c : cases) {
        TemplateSettings s;
        c.change(s);
        try {
            buildTemplate(run.calculation, s);
            ADD_FAILURE() << c.message;
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Just short of the refusals, the marks are drawn.
    TemplateSettings near;
    // A setback 1e-9 above the refused last - M, an offset just below fret 1, a guide of exactly
    // 350 and a short string at the last fret, 21, all pass.
    near.saddleSetbacks = {last - M + 1e-9};
    near.nutOffsets = {std::nextafter(first, 0.0)};
    near.zeroFret = 350;
    near.shortString = {{1, 21}};
    EXPECT_NO_THROW(buildTemplate(run.calculation, near));
}

TEST(BoardMarks, TitleBlockStatesEachMark) {
    // Five strings, so the setback line lists five values.
    const auto run = calculate("647.7", "1.05946", 21, 5);
    TemplateSettings s;
    s.saddleSetbacks = {1.5, 2, 2.5, 3, 3.175};
    s.nutOffsets = {0.5};
    s.zeroFret = 3;
    s.shortString = {{5, 5}};
    // The four title lines just before the last one hold the marks' statements.
    const auto tail = [](const TemplateGeometry& g) {
        return std::vector<std::string>(g.titleLines.end() - 5, g.titleLines.end() - 1);
    };
    // Millimetres print in shortest form, so 3.175 stays 3.175 and 2 stays 2.
    EXPECT_EQ(tail(buildTemplate(run.calculation, s)),
              (std::vector<std::string>{
                  "Вынос седла за мензуру (струны 1-5): 1.5 / 2 / 2.5 / 3 / 3.175 мм",
                  "Сдвиг порожка к седлу: 0.5 мм у каждой струны",
                  "Нулевой лад; направляющая струн за ним на 3 мм",
                  "5-я струна начинается у 5-го лада; лады до него доходят до 4-й струны"}));
    // In inches each length is divided by 25.4 and printed to three places: 1.5 gives 0.059, 0.5
    // gives 0.020, 3 gives 0.118; the last line names no length and stays the same.
    s.units = LengthUnit::Inches;
    EXPECT_EQ(
        tail(buildTemplate(run.calculation, s)),
        (std::vector<std::string>{
            "Вынос седла за мензуру (струны 1-5): 0.059 / 0.079 / 0.098 / 0.118 / 0.125 дюйм.",
            "Сдвиг порожка к седлу: 0.020 дюйм. у каждой струны",
            "Нулевой лад; направляющая струн за ним на 0.118 дюйм.",
            "5-я струна начинается у 5-го лада; лады до него доходят до 4-й струны"}));
}

TEST(BoardMarks, PositionRowsGiveEachSidesCompensatedSaddle) {
    const auto run = calculate("647.7", "1.05946", 3);
    TemplateSettings s;
    s.saddleSetbacks = {1, 1, 1, 1, 1, 3.5};
    // String 6 starts at fret 2, so fret 1 crosses only 5 strings.
    s.shortString = {{6, 2}};
    const auto rows = positionRows(buildTemplate(run.calculation, s));
    const double M = 647.7f;
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Worked example for fret 1 (row 0): toSaddle is M - tablePositions[0]; the compensated
        // distance adds string 6's setback 3.5, the treble one string 1's setback 1.
        EXPECT_EQ(rows[i].toSaddle, M - run.tablePositions[i]);
        EXPECT_EQ(rows[i].toCompensatedSaddle, (M - run.tablePositions[i]) + 3.5);
        EXPECT_EQ(rows[i].trebleToCompensatedSaddle, (M - run.tablePositions[i]) + 1);
        EXPECT_EQ(rows[i].stringsCrossed, i == 0 ? 5 : 6);
    }
}

}  // namespace
}  // namespace grifograf
