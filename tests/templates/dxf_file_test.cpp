// The DXF read back by ezdxf (Debian's python3-ezdxf, run as a separate
// program): R2000 in millimetres, the layers, one LINE per fret at its exact
// position, the outline and every slot closed, the auditor content. And the
// bytes: the same on every run and in every locale.

#include "dxf_file.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <string>
#include <tuple>
#include <vector>

#include "csv_file.h"
#include "svg_file.h"
#include "template_support.h"
#include "vector_cases.h"

namespace grifograf {
namespace {

using testing::calculate;

// What ezdxf found in each file, as read_dxf.py tells it, in one run of the
// reader; an empty object for a file it could not read.
std::vector<QJsonObject> readBack(const std::vector<std::string>& files) {
    QTemporaryDir dir;
    std::string command =
        std::string("'") + GRIFOGRAF_SYSTEM_PYTHON + "' '" + GRIFOGRAF_READ_DXF + "'";
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string name =
            dir.path().toStdString() + "/template-" + std::to_string(i) + ".dxf";
        std::ofstream(name, std::ios::binary) << files[i];
        command += " '" + name + "'";
    }
    std::vector<QJsonObject> found(files.size());
    FILE* reader = popen(command.c_str(), "r");
    if (reader == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return found;
    }
    QByteArray output;
    std::array<char, 65536> buffer;
    while (const size_t got = fread(buffer.data(), 1, buffer.size(), reader)) {
        output.append(buffer.data(), static_cast<qsizetype>(got));
    }
    EXPECT_EQ(pclose(reader), 0) << command;
    const QList<QByteArray> lines = output.trimmed().split('\n');
    EXPECT_EQ(lines.size(), static_cast<qsizetype>(files.size()));
    for (size_t i = 0; i < files.size() && i < static_cast<size_t>(lines.size()); ++i) {
        QJsonParseError error;
        const QJsonObject read =
            QJsonDocument::fromJson(lines[static_cast<qsizetype>(i)], &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError)
            << lines[static_cast<qsizetype>(i)].toStdString();
        EXPECT_FALSE(read.contains("unreadable")) << read["unreadable"].toString().toStdString();
        if (!read.contains("unreadable")) {
            found[i] = read;
        }
    }
    return found;
}

QJsonObject readBack(const std::string& file) {
    return readBack(std::vector<std::string>{file}).front();
}

std::vector<QJsonObject> onLayer(const QJsonObject& read, const char* kind, const char* layer) {
    std::vector<QJsonObject> found;
    for (const QJsonValue& entity : read[kind].toArray()) {
        if (entity["layer"].toString() == layer) {
            found.push_back(entity.toObject());
        }
    }
    return found;
}

void expectPoint(const QJsonValue& read, double x, double y, const std::string& what) {
    const QJsonArray p = read.toArray();
    ASSERT_GE(p.size(), 2) << what;
    EXPECT_EQ(p[0].toDouble(), x) << what;
    EXPECT_EQ(p[1].toDouble(), y) << what;
    if (p.size() == 3) {
        EXPECT_EQ(p[2].toDouble(), 0.0) << what;
    }
}

void expectClosed(const QJsonObject& polyline, const std::array<Point, 4>& corners,
                  const std::string& what) {
    EXPECT_TRUE(polyline["closed"].toBool()) << what;
    const QJsonArray points = polyline["points"].toArray();
    ASSERT_EQ(points.size(), 4) << what;
    for (qsizetype i = 0; i < 4; ++i) {
        const QJsonArray p = points[i].toArray();
        EXPECT_EQ(p[0].toDouble(), corners[static_cast<size_t>(i)].x) << what << " " << i;
        EXPECT_EQ(p[1].toDouble(), corners[static_cast<size_t>(i)].y) << what << " " << i;
        EXPECT_EQ(p[2].toDouble(), 0.0) << what << " bulge " << i;
    }
}

// Every text's box as a CAD program lays it out: its characters 0.6 of its
// height wide, the capitals its height high and 0.3 of it below the
// baseline, placed by its alignment and turned about its alignment point.
// No two boxes overlap: no label runs into another, nor the title block into
// the fret numbers.
void expectTextsApart(const QJsonArray& texts) {
    struct Box {
        double left, bottom, right, top;
    };
    std::vector<Box> boxes;
    for (const QJsonValue& t : texts) {
        const double h = t["height"].toDouble();
        const double w = static_cast<double>(t["text"].toString().size()) * 0.6 * h;
        // Along the text (u) and up from its baseline (v), from the alignment point.
        const int halign = t["halign"].toInt();
        const double u0 = halign == 1 ? -w / 2 : halign == 2 ? -w : 0;
        const int valign = t["valign"].toInt();
        const double v0 = valign == 3 ? -h : valign == 2 ? -h / 2 : -0.3 * h;
        const double v1 = valign == 3 ? 0 : valign == 2 ? h / 2 : h;
        const double x = t["at"][0].toDouble();
        const double y = t["at"][1].toDouble();
        const double turn = t["rotation"].toDouble();
        EXPECT_TRUE(turn == 0 || turn == 90) << turn;
        boxes.push_back(turn == 0 ? Box{x + u0, y + v0, x + u0 + w, y + v1}
                                  : Box{x - v1, y + u0, x - v0, y + u0 + w});
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.top <= b.bottom ||
                        b.top <= a.bottom)
                << "\"" << texts[static_cast<qsizetype>(i)]["text"].toString().toStdString()
                << "\" and \"" << texts[static_cast<qsizetype>(j)]["text"].toString().toStdString()
                << "\" overlap";
        }
    }
}

// What ezdxf read from the DXF of case c.
void expectReadBack(const QJsonObject& read, const testing::VectorCase& c) {
    const auto run = calculate(c.M, c.K, c.frets);
    const TemplateGeometry g = buildTemplate(run.calculation, c.settings());
    ASSERT_FALSE(read.isEmpty());

    EXPECT_EQ(read["version"].toString(), "AC1015");
    EXPECT_EQ(read["insunits"].toInt(), 4);
    EXPECT_EQ(read["measurement"].toInt(), 1);
    EXPECT_EQ(read["codepage"].toString(), "ANSI_1251");
    EXPECT_EQ(read["errors"].toArray(), QJsonArray());
    // dxflib writes its standard objects without their owner's handle; the
    // auditor fills that in and finds nothing else.
    for (const QJsonValue& fix : read["fixes"].toArray()) {
        EXPECT_TRUE(fix.toString().startsWith("Fixed invalid owner handle in "))
            << fix.toString().toStdString();
    }
    EXPECT_EQ(read["others"].toArray(), QJsonArray());
    const QJsonArray layers = read["layers"].toArray();
    for (const char* layer :
         {"NUT", "FRETS", "SLOTS", "OUTLINE", "CENTRE", "SADDLE", "STRINGS", "LABELS"}) {
        EXPECT_TRUE(layers.contains(QString(layer))) << layer;
    }
    // Each layer's colour (AutoCAD's index): frets red, slots magenta, the
    // centre line grey, the saddle blue, the strings cyan, the labels green,
    // the rest white.
    const QJsonObject colours = read["layer_colours"].toObject();
    for (const auto& [layer, colour] : {std::pair{"0", 7},
                                        {"NUT", 7},
                                        {"FRETS", 1},
                                        {"SLOTS", 6},
                                        {"OUTLINE", 7},
                                        {"CENTRE", 8},
                                        {"SADDLE", 5},
                                        {"STRINGS", 4},
                                        {"LABELS", 3}}) {
        EXPECT_EQ(colours[layer].toInt(), colour) << layer;
    }

    // Each fret one LINE across the whole board at its distance from the nut.
    const auto frets = onLayer(read, "lines", "FRETS");
    ASSERT_EQ(frets.size(), static_cast<size_t>(c.frets));
    for (size_t i = 0; i < frets.size(); ++i) {
        const double position = run.tablePositions[i];
        const double half = g.frets[i].width / 2;
        expectPoint(frets[i]["start"], position, -half, "fret " + std::to_string(i + 1));
        expectPoint(frets[i]["end"], position, half, "fret " + std::to_string(i + 1));
    }
    const auto nut = onLayer(read, "lines", "NUT");
    ASSERT_EQ(nut.size(), 1u);
    expectPoint(nut[0]["start"], 0, -c.nutWidth / 2, "nut");
    expectPoint(nut[0]["end"], 0, c.nutWidth / 2, "nut");
    const double M = run.calculation.scaleLength;
    const auto centre = onLayer(read, "lines", "CENTRE");
    ASSERT_EQ(centre.size(), 1u);
    expectPoint(centre[0]["start"], 0, 0, "centre");
    expectPoint(centre[0]["end"], M, 0, "centre");
    const auto saddle = onLayer(read, "lines", "SADDLE");
    ASSERT_EQ(saddle.size(), 1u);
    expectPoint(saddle[0]["start"], M, -c.endWidth / 2, "saddle");
    expectPoint(saddle[0]["end"], M, c.endWidth / 2, "saddle");
    // Six strings from the nut to the saddle, square to both, spread evenly
    // and alike on both sides of the centre line: the nut width less 8 mm at
    // the nut.
    const auto strings = onLayer(read, "lines", "STRINGS");
    ASSERT_EQ(strings.size(), 6u);
    for (size_t s = 0; s < strings.size(); ++s) {
        const QJsonObject& mirror = strings[strings.size() - 1 - s];
        for (const char* end : {"start", "end"}) {
            EXPECT_EQ(strings[s][end][0].toDouble(), std::string(end) == "start" ? 0 : M) << s;
            EXPECT_NEAR(strings[s][end][1].toDouble(), -mirror[end][1].toDouble(), 1e-12) << s;
            const double spread =
                strings.back()[end][1].toDouble() - strings.front()[end][1].toDouble();
            EXPECT_NEAR(strings[s][end][1].toDouble(),
                        strings.front()[end][1].toDouble() + spread * static_cast<double>(s) / 5,
                        1e-12)
                << s;
        }
    }
    EXPECT_EQ(strings.back()["start"][1].toDouble() - strings.front()["start"][1].toDouble(),
              c.nutWidth - 8);
    EXPECT_EQ(strings.back()["end"][1].toDouble() - strings.front()["end"][1].toDouble(),
              g.saddleStrings);
    EXPECT_EQ(read["lines"].toArray().size(), c.frets + 3 + 6);

    const auto outline = onLayer(read, "polylines", "OUTLINE");
    ASSERT_EQ(outline.size(), 1u);
    expectClosed(outline[0], g.outline, "outline");
    EXPECT_EQ(outline[0]["points"][1][0].toDouble(),
              static_cast<double>(run.tablePositions.back()) + c.endMargin);
    const auto slotOutlines = onLayer(read, "polylines", "SLOTS");
    ASSERT_EQ(slotOutlines.size(), c.slotWidth > 0 ? static_cast<size_t>(c.frets) : 0u);
    for (size_t i = 0; i < slotOutlines.size(); ++i) {
        expectClosed(slotOutlines[i], *g.frets[i].slot, "slot " + std::to_string(i + 1));
        const double position = run.tablePositions[i];
        EXPECT_NEAR(
            slotOutlines[i]["points"][1][0].toDouble() - slotOutlines[i]["points"][0][0].toDouble(),
            c.slotWidth, 1e-9);
        EXPECT_NEAR((slotOutlines[i]["points"][1][0].toDouble() +
                     slotOutlines[i]["points"][0][0].toDouble()) /
                        2,
                    position, 1e-9);
    }
    EXPECT_EQ(read["polylines"].toArray().size(), 1 + static_cast<qsizetype>(slotOutlines.size()));

    // The labels: each fret's number under it and its distance above it, then
    // the title block, decoded from the file's code page.
    std::vector<std::string> texts;
    for (const QJsonObject& text : onLayer(read, "texts", "LABELS")) {
        texts.push_back(text["text"].toString().toStdString());
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= c.frets; ++n) {
        expected.push_back(std::to_string(n));
        expected.push_back(labelLength(run.tablePositions[static_cast<size_t>(n - 1)], c.units));
    }
    expected.insert(expected.end(), g.titleLines.begin(), g.titleLines.end());
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(read["texts"].toArray().size(), static_cast<qsizetype>(expected.size()));
    const QJsonArray labels = read["texts"].toArray();
    for (int n = 0; n < c.frets; ++n) {
        EXPECT_EQ(labels[2 * n]["at"][0].toDouble(), run.tablePositions[static_cast<size_t>(n)]);
        EXPECT_EQ(labels[2 * n + 1]["at"][0].toDouble(),
                  run.tablePositions[static_cast<size_t>(n)]);
        EXPECT_EQ(labels[2 * n + 1]["rotation"].toDouble(), 90.0);
        const double height =
            testing::labelHeightAt(run.tablePositions, static_cast<size_t>(n + 1));
        EXPECT_EQ(labels[2 * n]["height"].toDouble(), height) << "number " << n + 1;
        EXPECT_EQ(labels[2 * n + 1]["height"].toDouble(), height) << "position " << n + 1;
    }
    expectTextsApart(labels);
}

class TemplateDxf : public ::testing::TestWithParam<testing::VectorCase> {};

TEST_P(TemplateDxf, EzdxfReadsMillimetresAndOneLinePerFretAtItsPosition) {
    const testing::VectorCase& c = GetParam();
    expectReadBack(readBack(templateDxf(
                       buildTemplate(calculate(c.M, c.K, c.frets).calculation, c.settings()))),
                   c);
}

TEST(TemplateDxfFile, EveryScaleFrom300To1100AndFretCountFrom2To50) {
    const std::vector<testing::VectorCase> cases = testing::sweepCases();
    std::vector<std::string> files;
    for (const testing::VectorCase& c : cases) {
        files.push_back(
            templateDxf(buildTemplate(calculate(c.M, c.K, c.frets).calculation, c.settings())));
    }
    const std::vector<QJsonObject> read = readBack(files);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(cases[i]));
        expectReadBack(read[i], cases[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(ScalesFretsUnitsSlots, TemplateDxf,
                         ::testing::ValuesIn(testing::VectorCases), testing::vectorCaseName);

Point pointOf(const QJsonValue& read) {
    return {read[0].toDouble(), read[1].toDouble()};
}

using testing::expectNear;

void expectNear(const QJsonObject& line, const Line& expected, const std::string& what) {
    expectNear(pointOf(line["start"]), expected.from, what + " (treble end)");
    expectNear(pointOf(line["end"]), expected.to, what + " (bass end)");
}

using testing::offLine;

// What ezdxf read from the DXF of fanned case c: every line where the two
// calculations and the board's construction put it, each fret still one
// LINE, the perpendicular one square to the centre line, each side's label
// at its own end of the fret and none running into another.
void expectFannedReadBack(const QJsonObject& read, const testing::FannedCase& c) {
    const testing::ExpectedBoard e = testing::expectedBoard(c);
    const TemplateGeometry g =
        buildTemplate(calculate(c.M, c.K, c.frets, c.strings).calculation, c.settings());
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read["errors"].toArray(), QJsonArray());
    EXPECT_EQ(read["others"].toArray(), QJsonArray());
    const bool fanned = e.trebleScale != e.bassScale;

    const auto nut = onLayer(read, "lines", "NUT");
    const auto saddle = onLayer(read, "lines", "SADDLE");
    const auto centre = onLayer(read, "lines", "CENTRE");
    ASSERT_EQ(nut.size(), 1u);
    ASSERT_EQ(saddle.size(), 1u);
    ASSERT_EQ(centre.size(), 1u);
    expectNear(nut[0], e.nut, "nut");
    expectNear(saddle[0], e.saddle, "saddle");
    expectNear(centre[0], e.centre, "centre");
    const auto strings = onLayer(read, "lines", "STRINGS");
    ASSERT_EQ(strings.size(), static_cast<size_t>(c.strings));
    for (size_t s = 0; s < strings.size(); ++s) {
        expectNear(strings[s], e.strings[s], "string " + std::to_string(s + 1));
    }
    const auto frets = onLayer(read, "lines", "FRETS");
    ASSERT_EQ(frets.size(), static_cast<size_t>(c.frets));
    for (size_t i = 0; i < frets.size(); ++i) {
        expectNear(frets[i], e.frets[i], "fret " + std::to_string(i + 1));
        EXPECT_EQ(frets[i]["start"][0].toDouble() == frets[i]["end"][0].toDouble(),
                  !fanned || static_cast<int>(i + 1) == c.perpendicularFret)
            << i + 1;
    }
    const QJsonObject& square =
        c.perpendicularFret == 0 ? nut[0] : frets[static_cast<size_t>(c.perpendicularFret - 1)];
    EXPECT_EQ(square["start"][0].toDouble(), square["end"][0].toDouble());
    EXPECT_EQ(read["lines"].toArray().size(), c.frets + 3 + c.strings);

    // Each slot closed, its sides parallel to the fret and half the slot's
    // width from it, its corners the fret's ends moved along the board.
    const auto slotOutlines = onLayer(read, "polylines", "SLOTS");
    ASSERT_EQ(slotOutlines.size(), c.slotWidth > 0 ? static_cast<size_t>(c.frets) : 0u);
    for (size_t i = 0; i < slotOutlines.size(); ++i) {
        EXPECT_TRUE(slotOutlines[i]["closed"].toBool()) << i + 1;
        const QJsonArray points = slotOutlines[i]["points"].toArray();
        ASSERT_EQ(points.size(), 4);
        const Line& f = e.frets[i];
        for (const auto& [near, far, end] :
             {std::tuple{pointOf(points[0]), pointOf(points[1]), f.from},
              {pointOf(points[3]), pointOf(points[2]), f.to}}) {
            EXPECT_NEAR(near.y, end.y, 0.001) << i + 1;
            EXPECT_NEAR(far.y, end.y, 0.001) << i + 1;
            EXPECT_LT(near.x, end.x) << i + 1;
            EXPECT_GT(far.x, end.x) << i + 1;
        }
        for (const QJsonValue& corner : points) {
            EXPECT_NEAR(offLine(pointOf(corner), f.from, f.to), c.slotWidth / 2, 0.001) << i + 1;
        }
    }

    // The labels: under each fret's treble end its number, with that side's
    // distance on a fanned board, above its bass end the bass side's
    // distance, then the title block.
    const QJsonArray texts = read["texts"].toArray();
    std::vector<std::string> expected;
    for (const FretMark& fret : g.frets) {
        const size_t i = static_cast<size_t>(fret.fret - 1);
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const std::string number = std::to_string(fret.fret);
        expected.push_back(fanned ? number + ": " + labelLength(e.treble[i], c.units) : number);
        expected.push_back(labelLength(e.bass[i], c.units));
        const qsizetype at = static_cast<qsizetype>(expected.size()) - 2;
        if (texts.size() < at + 2) {
            continue;
        }
        const QJsonValue treble = texts[at];
        const QJsonValue bass = texts[at + 1];
        EXPECT_NEAR(treble["at"][0].toDouble(), e.frets[i].from.x, 0.001) << number;
        EXPECT_LT(treble["at"][1].toDouble(), e.frets[i].from.y) << number;
        EXPECT_EQ(treble["rotation"].toDouble(), fanned ? 90.0 : 0.0) << number;
        EXPECT_NEAR(bass["at"][0].toDouble(), e.frets[i].to.x, 0.001) << number;
        EXPECT_GT(bass["at"][1].toDouble(), e.frets[i].to.y) << number;
        EXPECT_EQ(bass["rotation"].toDouble(), 90.0) << number;
    }
    expected.insert(expected.end(), g.titleLines.begin(), g.titleLines.end());
    std::vector<std::string> read_;
    for (const QJsonValue& text : texts) {
        EXPECT_EQ(text["layer"].toString(), "LABELS");
        read_.push_back(text["text"].toString().toStdString());
    }
    EXPECT_EQ(read_, expected);
    expectTextsApart(texts);
}

TEST(TemplateDxfFile, FannedFretsRunThroughBothSidesPositions) {
    std::vector<std::string> files;
    for (const testing::FannedCase& c : testing::FannedCases) {
        files.push_back(templateDxf(
            buildTemplate(calculate(c.M, c.K, c.frets, c.strings).calculation, c.settings())));
    }
    const std::vector<QJsonObject> read = readBack(files);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(::testing::PrintToString(testing::FannedCases[i]));
        expectFannedReadBack(read[i], testing::FannedCases[i]);
    }
}

// The marks of the board as it is built, each on its layer where the two
// calculations and the board's construction put it: the saddle's ticks and
// line on SADDLE; the nut's, the string guide and a short string's peg on
// NUT; a zero fret on FRETS (its slot on SLOTS); the frets below a short
// string's peg running to the string beside it.
TEST(TemplateDxfFile, MarksOfTheBoardAsBuiltLieWhereTheyAreWorkedOut) {
    std::vector<std::string> files;
    for (const testing::MarkedCase& c : testing::MarkedCases) {
        files.push_back(templateDxf(c.geometry()));
    }
    const std::vector<QJsonObject> read = readBack(files);
    for (size_t k = 0; k < files.size(); ++k) {
        const testing::MarkedCase& c = testing::MarkedCases[k];
        SCOPED_TRACE(::testing::PrintToString(c));
        const testing::ExpectedMarks m = testing::expectedMarks(c);
        const testing::ExpectedBoard e = testing::expectedBoard(c.board);
        ASSERT_FALSE(read[k].isEmpty());
        EXPECT_EQ(read[k]["errors"].toArray(), QJsonArray());
        EXPECT_EQ(read[k]["others"].toArray(), QJsonArray());
        const size_t strings = m.strings.size();

        // The theoretical saddle first, each string's tick, the line through the outer two.
        const auto saddle = onLayer(read[k], "lines", "SADDLE");
        ASSERT_EQ(saddle.size(), m.saddleTicks.empty() ? 1u : strings + 2);
        expectNear(saddle[0], e.saddle, "saddle");
        for (size_t s = 0; s < m.saddleTicks.size(); ++s) {
            expectNear(saddle[1 + s], m.saddleTicks[s], "saddle tick " + std::to_string(s + 1));
        }
        if (!m.saddleTicks.empty()) {
            const QJsonObject& through = saddle.back();
            for (const Point& p : {m.saddlePoints.front(), m.saddlePoints.back()}) {
                EXPECT_LT(offLine(p, pointOf(through["start"]), pointOf(through["end"])), 1e-9);
            }
        }

        const auto nut = onLayer(read[k], "lines", "NUT");
        ASSERT_EQ(nut.size(), m.nutTicks.empty() ? 1u : strings + 2);
        expectNear(nut[0], m.guide ? *m.guide : e.nut, m.guide ? "string guide" : "nut");
        for (size_t s = 0; s < m.nutTicks.size(); ++s) {
            expectNear(nut[1 + s], m.nutTicks[s], "nut tick " + std::to_string(s + 1));
        }
        const auto pegs = onLayer(read[k], "circles", "NUT");
        ASSERT_EQ(pegs.size(), m.peg ? 1u : 0u);
        if (m.peg) {
            expectNear(pointOf(pegs[0]["centre"]), *m.peg, "peg");
            EXPECT_EQ(pegs[0]["radius"].toDouble(), 1.0);
        }
        EXPECT_EQ(read[k]["circles"].toArray().size(), m.peg ? 1 : 0);

        const auto stringLines = onLayer(read[k], "lines", "STRINGS");
        ASSERT_EQ(stringLines.size(), strings);
        for (size_t s = 0; s < strings; ++s) {
            expectNear(stringLines[s], m.strings[s], "string " + std::to_string(s + 1));
        }
        const auto frets = onLayer(read[k], "lines", "FRETS");
        const size_t zero = c.zeroFret ? 1 : 0;
        ASSERT_EQ(frets.size(), m.frets.size() + zero);
        if (c.zeroFret) {
            expectNear(frets[0], m.zeroFret, "fret 0");
        }
        for (size_t i = 0; i < m.frets.size(); ++i) {
            expectNear(frets[zero + i], m.frets[i], "fret " + std::to_string(i + 1));
        }
        const auto slotOutlines = onLayer(read[k], "polylines", "SLOTS");
        EXPECT_EQ(slotOutlines.size(), c.board.slotWidth > 0 ? m.frets.size() + zero : 0u);
    }
}

// Where frets crowd together, ezdxf reads the labels the geometry places:
// none for a fret whose label is left out, a staggered number lower and a
// staggered position higher than every label beside the board.
TEST(TemplateDxfFile, CrowdedLabelsAreStaggeredOrLeftOut) {
    // The square board's staggered labels; a fanned one's are its own.
    for (const auto& [treble, staggeredFrets] : {std::pair{"", 2}, {"620", -1}}) {
        SCOPED_TRACE(treble);
        const auto run = calculate("647.7", "1.5", 35);
        TemplateSettings settings;
        settings.trebleScale = treble;
        const TemplateGeometry g = buildTemplate(run.calculation, settings);
        const QJsonObject read = readBack(templateDxf(g));
        std::vector<QJsonObject> labels = onLayer(read, "texts", "LABELS");
        ASSERT_GE(labels.size(), g.titleLines.size());
        labels.resize(labels.size() - g.titleLines.size());
        std::vector<std::string> expected;
        for (const FretMark& fret : g.frets) {
            if (fret.labelPlace != LabelPlace::LeftOut) {
                expected.push_back(fret.trebleSideText);
                expected.push_back(fret.positionText);
            }
        }
        std::vector<std::string> texts;
        for (const QJsonObject& label : labels) {
            texts.push_back(label["text"].toString().toStdString());
        }
        ASSERT_EQ(texts, expected);
        // Across the board (y): the numbers below it, the positions above.
        double lowestBesideNumber = INFINITY;
        double highestBesidePosition = -INFINITY;
        size_t at = 0;
        for (const FretMark& fret : g.frets) {
            if (fret.labelPlace == LabelPlace::Beside) {
                lowestBesideNumber = std::min(lowestBesideNumber, labels[at]["at"][1].toDouble());
                highestBesidePosition =
                    std::max(highestBesidePosition, labels[at + 1]["at"][1].toDouble());
            }
            at += fret.labelPlace == LabelPlace::LeftOut ? 0 : 2;
        }
        at = 0;
        int staggered = 0;
        for (const FretMark& fret : g.frets) {
            if (fret.labelPlace == LabelPlace::Staggered) {
                EXPECT_LT(labels[at]["at"][1].toDouble(), lowestBesideNumber) << fret.fret;
                EXPECT_GT(labels[at + 1]["at"][1].toDouble(), highestBesidePosition) << fret.fret;
                ++staggered;
            }
            at += fret.labelPlace == LabelPlace::LeftOut ? 0 : 2;
        }
        if (staggeredFrets >= 0) {
            EXPECT_EQ(staggered, staggeredFrets);
        } else {
            EXPECT_GT(staggered, 0);
        }
        EXPECT_EQ(onLayer(read, "lines", "FRETS").size(), 35u);
        expectTextsApart(read["texts"].toArray());
    }
}

// A length to the micrometre, to compare worked values with what was read.
std::string micrometres(double value) {
    return fixedText(value, 3);
}

// The labels read back, found by their texts.
QJsonObject labelReading(const QJsonObject& read, const std::string& text) {
    for (const QJsonObject& label : onLayer(read, "texts", "LABELS")) {
        if (label["text"].toString().toStdString() == text) {
            return label;
        }
    }
    ADD_FAILURE() << "no label " << text;
    return {};
}

// Every real of a text written as the shortest decimal that reads back, with
// a point even where it is whole: fret 1 of three at 647.7 mm lies at
// 36.35083f, 36.350830078125 exactly; its number stands 3 mm high, unturned.
TEST(TemplateDxfFile, ATextsRealsAreWrittenWithAPoint) {
    const std::string bytes =
        templateDxf(buildTemplate(calculate("647.7", "1.05946", 3).calculation, {}));
    const size_t number = bytes.find("\nAcDbText\n 10\n36.350830078125\n 20\n-");
    ASSERT_NE(number, std::string::npos);
    const std::string after = bytes.substr(bytes.find("\n 30\n", number));
    const std::string fields =
        "\n 30\n0.0\n 40\n3.0\n  1\n1\n 50\n0.0\n 41\n1.0\n  7\nStandard\n 71\n0\n 72\n1\n 11\n36.";
    EXPECT_EQ(after.substr(0, fields.size()), fields);
    EXPECT_NE(bytes.find("\n 40\n3.0\n  1\n36.35\n 50\n90.0\n 41\n1.0\n"), std::string::npos);
    // The title block's lines start at x = 0.
    EXPECT_NE(bytes.find("\nAcDbText\n 10\n0.0\n 20\n-"), std::string::npos);
}

// A square board's staggered labels one column further out: a number below
// the first column by the tallest number (3 mm) and the 2 mm gap, a position
// above it by the longest position beside the board (six characters of 0.6
// of 3 mm, 10.8 mm) and the gap; 2 mm off the board's edge beside it.
TEST(TemplateDxfFile, ASquareBoardsStaggeredLabelsStandAColumnOut) {
    const TemplateGeometry g = buildTemplate(calculate("300", "1.05946", 50).calculation, {});
    const QJsonObject read = readBack(templateDxf(g));
    int staggered = 0;
    for (const FretMark& fret : g.frets) {
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const bool out = fret.labelPlace == LabelPlace::Staggered;
        staggered += out;
        SCOPED_TRACE(fret.fret);
        EXPECT_EQ(micrometres(labelReading(read, fret.trebleSideText)["at"][1].toDouble()),
                  micrometres(fret.line.from.y - 2 - (out ? 5.0 : 0.0)));
        EXPECT_EQ(micrometres(labelReading(read, fret.positionText)["at"][1].toDouble()),
                  micrometres(fret.line.to.y + 2 + (out ? 12.8 : 0.0)));
    }
    EXPECT_EQ(staggered, 2);
}

// A fanned board's numbers carry the treble side's distance and are turned
// to end below the board; the title block's first line stands 10 mm below
// the lowest end of them, its next lines 5 mm apart.
TEST(TemplateDxfFile, TheTitleStandsBelowAFannedBoardsTurnedNumbers) {
    const TemplateGeometry g = testing::fannedBoard();
    const QJsonObject read = readBack(templateDxf(g));
    double lowest = -g.halfWidth();
    std::vector<double> title;
    for (const QJsonObject& text : onLayer(read, "texts", "LABELS")) {
        const double y = text["at"][1].toDouble();
        if (text["height"].toDouble() == 3.5) {
            title.push_back(y);
        } else if (text["rotation"].toDouble() == 90 && text["halign"].toInt() == 2) {
            lowest = std::min(lowest, y - static_cast<double>(text["text"].toString().size()) *
                                              0.6 * text["height"].toDouble());
        }
    }
    ASSERT_EQ(title.size(), g.titleLines.size());
    std::sort(title.rbegin(), title.rend());
    EXPECT_LT(lowest, -g.halfWidth() - 10);
    for (size_t i = 0; i < title.size(); ++i) {
        EXPECT_EQ(micrometres(title[i]), micrometres(lowest - 10 - 5.0 * static_cast<double>(i)))
            << i;
    }
}

TEST(TemplateDxfFile, SameBytesEveryTimeAndAsSaved) {
    const auto run = calculate("647.7", "1.05946", 24);
    const TemplateGeometry g = buildTemplate(run.calculation, {});
    const std::string bytes = templateDxf(g);
    EXPECT_EQ(templateDxf(buildTemplate(run.calculation, {})), bytes);
    // Group codes right-aligned in three columns, the version and units first.
    const std::string header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n";
    EXPECT_EQ(bytes.substr(bytes.find("  0\nSECTION\n"), header.size()), header);
    EXPECT_NE(bytes.find("  9\n$INSUNITS\n 70\n4\n  9\n$MEASUREMENT\n 70\n1\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "  0\nEOF\n");
    testing::expectSavedAs(bytes, [&](const std::string& name) { saveTemplateDxf(name, g); });
}

// The title block in the file's code page, Windows-1251; what it cannot
// hold as \U+ and the UTF-16 units, which ezdxf hands on as they stand.
TEST(TemplateDxfFile, WritesTheTitleInWindows1251AndTheRestAsUnicodeEscapes) {
    const auto run = calculate("647.7", "1.05946", 5);
    TemplateGeometry g = buildTemplate(run.calculation, {});
    g.titleLines = {"Лады → ♪ 😀"};
    const std::string bytes = templateDxf(g);
    const std::string written = "\xCB\xE0\xE4\xFB \\U+2192 \\U+266A \\U+D83D\\U+DE00";
    EXPECT_NE(bytes.find("\n" + written + "\n"), std::string::npos);
    const QJsonArray texts = readBack(bytes)["texts"].toArray();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last()["text"].toString().toStdString(),
              "Лады \\U+2192 \\U+266A \\U+D83D\\U+DE00");
}

// A locale whose decimal separator is a comma, for the process as a whole:
// the C library's and the C++ library's. Built into `folder` with localedef
// when the system has no such locale installed.
bool useCommaLocale(const std::string& folder) {
    const char* name = "ru_RU.UTF-8";
    if (std::setlocale(LC_ALL, name) == nullptr) {
        const std::string build = "localedef -i ru_RU -f UTF-8 '" + folder + "/" + name + "'";
        if (std::system(build.c_str()) != 0) {
            return false;
        }
        setenv("LOCPATH", folder.c_str(), 1);
        if (std::setlocale(LC_ALL, name) == nullptr) {
            return false;
        }
    }
    std::locale::global(std::locale(name));
    return true;
}

TEST(TemplateFiles, SameBytesWhateverTheLocale) {
    const auto run = calculate("647.7", "1.05946", 24);
    TemplateSettings settings;
    settings.slotWidth = 0.55;
    const TemplateGeometry g = buildTemplate(run.calculation, settings);
    settings.trebleScale = "610.5";
    settings.perpendicularFret = 7;
    const TemplateGeometry fanned = buildTemplate(run.calculation, settings);
    const std::string dxf = templateDxf(g) + templateDxf(fanned);
    const std::string svg = templateSvg(g) + templateSvg(fanned);
    const std::string csv = templateCsv(g) + templateCsv(fanned);

    QTemporaryDir folder;
    ASSERT_TRUE(useCommaLocale(folder.path().toStdString()))
        << "no ru_RU.UTF-8 locale, and localedef could not build one";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    const std::string inLocale = printed;
    const std::string dxfInLocale = templateDxf(g) + templateDxf(fanned);
    const std::string svgInLocale = templateSvg(g) + templateSvg(fanned);
    const std::string csvInLocale = templateCsv(g) + templateCsv(fanned);
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    unsetenv("LOCPATH");

    ASSERT_EQ(inLocale, "0,5");  // the locale did take hold
    EXPECT_EQ(dxfInLocale, dxf);
    EXPECT_EQ(svgInLocale, svg);
    EXPECT_EQ(csvInLocale, csv);
}

}  // namespace
}  // namespace grifograf
