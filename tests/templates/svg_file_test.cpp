// The SVG read back by Qt's XML reader: its units, the ids, every fret at its
// position, nothing turned or moved by a transform, everything inside the
// drawing's extent.

#include "svg_file.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "template_support.h"
#include "vector_cases.h"

namespace grifograf {
namespace {

using testing::calculate;

// One element of the file: its name, attributes and text.
struct Element {
    QString name;
    std::map<QString, QString> attributes;
    QString text;
    std::vector<QString> ancestors;  // their ids, outermost first
};

struct ReadSvg {
    Element root;
    std::vector<Element> elements;  // in document order, the root excluded
    std::map<QString, Element> byId;
    QString error;
};

ReadSvg readSvg(const std::string& bytes) {
    ReadSvg svg;
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    std::vector<Element> open;
    bool first = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            Element e;
            e.name = xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                e.attributes[a.qualifiedName().toString()] = a.value().toString();
            }
            for (const Element& ancestor : open) {
                e.ancestors.push_back(ancestor.attributes.count("id") ? ancestor.attributes.at("id")
                                                                      : ancestor.name);
            }
            if (first) {
                EXPECT_EQ(xml.namespaceUri().toString(), "http://www.w3.org/2000/svg");
            }
            open.push_back(e);
        } else if (xml.isCharacters() && !xml.isWhitespace() && !open.empty()) {
            open.back().text += xml.text();
        } else if (xml.isEndElement()) {
            Element e = open.back();
            open.pop_back();
            if (first && open.empty()) {
                svg.root = e;
            } else {
                if (e.attributes.count("id")) {
                    EXPECT_FALSE(svg.byId.count(e.attributes.at("id")))
                        << "id used twice: " << e.attributes.at("id").toStdString();
                    svg.byId[e.attributes.at("id")] = e;
                }
                svg.elements.push_back(e);
            }
        }
    }
    if (xml.hasError()) {
        svg.error = xml.errorString();
    }
    return svg;
}

double number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

// A coordinate as the file must write it: 4 decimals, "." as the point.
QString coordinate(double millimetres) {
    return QString::fromStdString(fixedText(millimetres, 4));
}

// The four numbers of a "x,y x,y ..." list, as pairs.
std::vector<std::pair<QString, QString>> pointList(const QString& points) {
    std::vector<std::pair<QString, QString>> out;
    for (const QString& pair : points.split(' ')) {
        const QStringList xy = pair.split(',');
        EXPECT_EQ(xy.size(), 2) << points.toStdString();
        if (xy.size() == 2) {
            out.emplace_back(xy[0], xy[1]);
        }
    }
    return out;
}

// In millimetres, nothing moved and everything on the page: the viewBox's
// size in mm, no transform, every point inside the viewBox and 10 mm of
// blank paper around the drawing's outermost ink.
void expectFramed(const ReadSvg& svg) {
    // 1 user unit = 1 mm: the size in mm is the viewBox's size.
    ASSERT_EQ(svg.root.name, "svg");
    const QStringList box = svg.root.attributes.at("viewBox").split(' ');
    ASSERT_EQ(box.size(), 4);
    EXPECT_EQ(svg.root.attributes.at("width"), box[2] + "mm");
    EXPECT_EQ(svg.root.attributes.at("height"), box[3] + "mm");
    const double minX = number(box[0]);
    const double minY = number(box[1]);
    const double maxX = minX + number(box[2]);
    const double maxY = minY + number(box[3]);
    EXPECT_FALSE(svg.root.attributes.count("transform"));

    // Nothing moved: no transform anywhere, every point inside the viewBox.
    const auto inside = [&](const QString& x, const QString& y, const QString& what) {
        EXPECT_GE(number(x), minX) << what.toStdString();
        EXPECT_LE(number(x), maxX) << what.toStdString();
        EXPECT_GE(number(y), minY) << what.toStdString();
        EXPECT_LE(number(y), maxY) << what.toStdString();
    };
    for (const Element& e : svg.elements) {
        EXPECT_FALSE(e.attributes.count("transform")) << e.name.toStdString();
        EXPECT_FALSE(e.attributes.count("style")) << e.name.toStdString();
        const QString what = e.attributes.count("id") ? e.attributes.at("id") : e.name;
        if (e.name == "line") {
            inside(e.attributes.at("x1"), e.attributes.at("y1"), what);
            inside(e.attributes.at("x2"), e.attributes.at("y2"), what);
        } else if (e.name == "text") {
            inside(e.attributes.at("x"), e.attributes.at("y"), what);
        } else if (e.name == "polygon") {
            for (const auto& [x, y] : pointList(e.attributes.at("points"))) {
                inside(x, y, what);
            }
        }
    }

    // The stated margin of 10 mm on every side, to the drawing's outermost
    // ink: the lines, and each text's box, its characters 0.6 of its size
    // wide, from its size above the baseline to 0.3 of it below.
    {
        double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
        const auto ink = [&](double x, double y) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        };
        for (const Element& e : svg.elements) {
            if (e.name == "line") {
                ink(number(e.attributes.at("x1")), number(e.attributes.at("y1")));
                ink(number(e.attributes.at("x2")), number(e.attributes.at("y2")));
            } else if (e.name == "polygon") {
                for (const auto& [x, y] : pointList(e.attributes.at("points"))) {
                    ink(number(x), number(y));
                }
            } else if (e.name == "text") {
                const double size =
                    number(e.attributes.count("font-size")
                               ? e.attributes.at("font-size")
                               : svg.byId.at("title-block").attributes.at("font-size"));
                const double width = static_cast<double>(e.text.size()) * 0.6 * size;
                const double x = number(e.attributes.at("x"));
                const double y = number(e.attributes.at("y"));
                const bool toTheLeft = e.ancestors.back() == "numbers";
                ink(toTheLeft ? x - width : x, y - size);
                ink(toTheLeft ? x : x + width, y + 0.3 * size);
            }
        }
        // Within what the file's rounding to 0.0001 mm leaves: a text's
        // width is its characters times a size so rounded.
        EXPECT_NEAR(left - minX, 10, 0.0005);
        EXPECT_NEAR(maxX - right, 10, 0.0005);
        EXPECT_NEAR(top - minY, 10, 0.0002);
        EXPECT_NEAR(maxY - bottom, 10, 0.0002);
    }
}

// The strings' ends as the file has them, the first string first.
std::vector<std::array<double, 4>> stringLines(const ReadSvg& svg) {
    std::vector<std::array<double, 4>> lines;
    for (const Element& e : svg.elements) {
        if (e.attributes.count("id") && e.attributes.at("id").startsWith("string-")) {
            EXPECT_EQ(e.name, "line");
            EXPECT_EQ(e.ancestors.back(), "strings");
            EXPECT_EQ(e.attributes.at("id"), "string-" + QString::number(lines.size() + 1));
            lines.push_back({number(e.attributes.at("x1")), number(e.attributes.at("y1")),
                             number(e.attributes.at("x2")), number(e.attributes.at("y2"))});
        }
    }
    return lines;
}

// The SVG of case c, read back.
void expectReadsBack(const testing::VectorCase& c) {
    const auto run = calculate(c.M, c.K, c.frets);
    const TemplateGeometry g = buildTemplate(run.calculation, c.settings());
    const ReadSvg svg = readSvg(templateSvg(g));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    expectFramed(svg);
    const QStringList box = svg.root.attributes.at("viewBox").split(' ');
    const auto inside = [&](const QString& x, const QString& y, const QString& what) {
        EXPECT_GE(number(x), number(box[0])) << what.toStdString();
        EXPECT_LE(number(x), number(box[0]) + number(box[2])) << what.toStdString();
        EXPECT_GE(number(y), number(box[1])) << what.toStdString();
        EXPECT_LE(number(y), number(box[1]) + number(box[3])) << what.toStdString();
    };

    // The nut at the top, the board running down: y is the distance from the nut.
    const Element& nut = svg.byId.at("nut");
    EXPECT_EQ(nut.attributes.at("y1"), "0.0000");
    EXPECT_EQ(nut.attributes.at("y2"), "0.0000");
    EXPECT_EQ(nut.attributes.at("x1"), coordinate(-c.nutWidth / 2));
    EXPECT_EQ(nut.attributes.at("x2"), coordinate(c.nutWidth / 2));

    int fretLines = 0;
    for (const Element& e : svg.elements) {
        fretLines += e.attributes.count("id") && e.attributes.at("id").startsWith("fret-");
    }
    EXPECT_EQ(fretLines, c.frets);
    for (int n = 1; n <= c.frets; ++n) {
        const double position = run.tablePositions[static_cast<size_t>(n - 1)];
        const FretMark& mark = g.frets[static_cast<size_t>(n - 1)];
        const QString id = "fret-" + QString::number(n);
        ASSERT_TRUE(svg.byId.count(id)) << id.toStdString();
        const Element& fret = svg.byId.at(id);
        EXPECT_EQ(fret.name, "line");
        EXPECT_EQ(fret.attributes.at("y1"), fret.attributes.at("y2")) << n;
        EXPECT_EQ(fret.attributes.at("y1"), coordinate(position)) << n;
        EXPECT_LE(std::fabs(number(fret.attributes.at("y1")) - position), 0.00005) << n;
        EXPECT_EQ(fret.attributes.at("x1"), coordinate(-mark.width / 2)) << n;
        EXPECT_EQ(fret.attributes.at("x2"), coordinate(mark.width / 2)) << n;

        EXPECT_EQ(svg.byId.at("number-" + QString::number(n)).text.toStdString(),
                  std::to_string(n));
        for (const char* kind : {"number-", "position-"}) {
            EXPECT_EQ(
                svg.byId.at(kind + QString::number(n)).attributes.at("font-size"),
                coordinate(testing::labelHeightAt(run.tablePositions, static_cast<size_t>(n))))
                << kind << n;
        }
        EXPECT_EQ(svg.byId.at("position-" + QString::number(n)).text.toStdString(),
                  labelLength(position, c.units));

        const QString slotId = "slot-" + QString::number(n);
        if (c.slotWidth > 0) {
            ASSERT_TRUE(svg.byId.count(slotId)) << n;
            const Element& slot = svg.byId.at(slotId);
            EXPECT_EQ(slot.name, "rect");
            EXPECT_EQ(slot.ancestors.back(), "slots");
            EXPECT_EQ(slot.attributes.at("x"), coordinate(-mark.width / 2)) << n;
            EXPECT_EQ(slot.attributes.at("width"), coordinate(mark.width)) << n;
            EXPECT_EQ(slot.attributes.at("y"), coordinate(position - c.slotWidth / 2)) << n;
            EXPECT_LE(std::fabs(number(slot.attributes.at("height")) - c.slotWidth), 0.0001) << n;
            inside(slot.attributes.at("x"), slot.attributes.at("y"), slotId);
        } else {
            EXPECT_FALSE(svg.byId.count(slotId)) << n;
        }
    }
    EXPECT_FALSE(svg.byId.count("fret-" + QString::number(c.frets + 1)));

    // Neighbouring labels stay apart: a label's digits (0.73 of its size
    // high in DejaVu Sans) end above the next label's.
    for (const char* kind : {"number-", "position-"}) {
        for (int n = 1; n < c.frets; ++n) {
            const Element& label = svg.byId.at(kind + QString::number(n));
            const Element& next = svg.byId.at(kind + QString::number(n + 1));
            const double nextTop =
                number(next.attributes.at("y")) - 0.73 * number(next.attributes.at("font-size"));
            EXPECT_LT(number(label.attributes.at("y")), nextTop) << kind << n;
            EXPECT_LE(number(label.attributes.at("font-size")), 3.0) << kind << n;
        }
    }
    EXPECT_EQ(svg.byId.count("slots"), c.slotWidth > 0 ? 1u : 0u);

    // The outline: nut edge, the far end at the board's length, closed by being a polygon.
    const Element& outline = svg.byId.at("outline");
    EXPECT_EQ(outline.name, "polygon");
    const auto corners = pointList(outline.attributes.at("points"));
    ASSERT_EQ(corners.size(), 4u);
    const double boardEnd = static_cast<double>(run.tablePositions.back()) + c.endMargin;
    EXPECT_EQ(corners[0], std::pair(coordinate(-c.nutWidth / 2), QString("0.0000")));
    EXPECT_EQ(corners[1].second, coordinate(boardEnd));
    EXPECT_EQ(corners[2].second, coordinate(boardEnd));
    EXPECT_EQ(corners[3], std::pair(coordinate(c.nutWidth / 2), QString("0.0000")));

    const Element& centre = svg.byId.at("centre");
    EXPECT_EQ(centre.attributes.at("x1"), "0.0000");
    EXPECT_EQ(centre.attributes.at("x2"), "0.0000");
    EXPECT_EQ(centre.attributes.at("y2"), coordinate(run.calculation.scaleLength));
    const Element& saddle = svg.byId.at("saddle");
    EXPECT_EQ(saddle.attributes.at("y1"), coordinate(run.calculation.scaleLength));
    EXPECT_EQ(saddle.attributes.at("y2"), coordinate(run.calculation.scaleLength));

    // Six strings from the nut to the saddle, square to both, spread evenly
    // and alike on both sides of the centre line: the nut width less 8 mm at
    // the nut.
    const auto strings = stringLines(svg);
    ASSERT_EQ(strings.size(), 6u);
    for (size_t s = 0; s < strings.size(); ++s) {
        EXPECT_EQ(strings[s][1], 0.0) << s;
        EXPECT_EQ(strings[s][3], number(coordinate(run.calculation.scaleLength))) << s;
        for (const size_t end : {0u, 2u}) {
            EXPECT_EQ(strings[s][end], -strings[strings.size() - 1 - s][end]) << s;
            if (s > 0) {
                EXPECT_NEAR(strings[s][end] - strings[s - 1][end],
                            (strings[1][end] - strings[0][end]), 0.0002)
                    << s;
            }
        }
    }
    EXPECT_EQ(strings.back()[0] - strings.front()[0], c.nutWidth - 8);
    EXPECT_NEAR(strings.back()[2] - strings.front()[2], g.saddleStrings, 0.0001);
    EXPECT_LE(g.saddleStrings, 52.0);

    // The title block, line by line.
    std::vector<std::string> title;
    for (const Element& e : svg.elements) {
        if (!e.ancestors.empty() && e.ancestors.back() == "title-block") {
            title.push_back(e.text.toStdString());
        }
    }
    EXPECT_EQ(title, g.titleLines);
}

class TemplateSvg : public ::testing::TestWithParam<testing::VectorCase> {};

TEST_P(TemplateSvg, ReadsBackInMillimetresWithEachFretAtItsPosition) {
    expectReadsBack(GetParam());
}

TEST(TemplateSvgFile, EveryScaleFrom300To1100AndFretCountFrom2To50) {
    for (const testing::VectorCase& c : testing::sweepCases()) {
        SCOPED_TRACE(::testing::PrintToString(c));
        expectReadsBack(c);
    }
}

INSTANTIATE_TEST_SUITE_P(ScalesFretsUnitsSlots, TemplateSvg,
                         ::testing::ValuesIn(testing::VectorCases), testing::vectorCaseName);

// Where frets crowd together the SVG writes the labels the geometry places:
// a staggered label a column further out than every label beside the board,
// none for a fret whose label is left out, and in each column no label's
// digits reach the next one's. Every fret's line is still drawn.
TEST(TemplateSvgFile, CrowdedLabelsAreStaggeredOrLeftOut) {
    for (const auto& [M, K, frets, treble] : {std::tuple{"647.7", "1.5", 35, ""},
                                              {"300", "1.05946", 50, ""},
                                              {"1", "1.05946", 50, ""},
                                              {"647.7", "1.5", 35, "620"},
                                              {"300", "1.05946", 50, "280"}}) {
        SCOPED_TRACE(std::string(M) + " " + K + " " + treble);
        const auto run = calculate(M, K, frets);
        TemplateSettings settings;
        settings.trebleScale = treble;
        const TemplateGeometry g = buildTemplate(run.calculation, settings);
        const ReadSvg svg = readSvg(templateSvg(g));
        ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
        // Labels that reach above the nut (a 1 mm scale's) stay on the page
        // too, 10 mm inside its edge.
        expectFramed(svg);
        for (const char* kind : {"number-", "position-"}) {
            const bool numbers = std::string(kind) == "number-";
            double besideOuter = numbers ? INFINITY : -INFINITY;  // the first column's outer edge
            std::map<LabelPlace, const Element*> previous;
            for (const FretMark& fret : g.frets) {
                const QString id = kind + QString::number(fret.fret);
                EXPECT_TRUE(svg.byId.count("fret-" + QString::number(fret.fret)));
                ASSERT_EQ(svg.byId.count(id), fret.labelPlace == LabelPlace::LeftOut ? 0u : 1u)
                    << id.toStdString();
                if (fret.labelPlace == LabelPlace::LeftOut) {
                    continue;
                }
                const Element& label = svg.byId.at(id);
                const double x = number(label.attributes.at("x"));
                const double size = number(label.attributes.at("font-size"));
                if (fret.labelPlace == LabelPlace::Beside) {
                    const double outer = numbers ? x - 0.6 * size * label.text.size()
                                                 : x + 0.6 * size * label.text.size();
                    besideOuter =
                        numbers ? std::min(besideOuter, outer) : std::max(besideOuter, outer);
                } else if (numbers) {
                    EXPECT_LT(x, besideOuter) << id.toStdString();
                } else {
                    EXPECT_GT(x, besideOuter) << id.toStdString();
                }
                if (const Element* before = previous[fret.labelPlace]) {
                    EXPECT_LT(number(before->attributes.at("y")),
                              number(label.attributes.at("y")) - 0.73 * size)
                        << id.toStdString();
                }
                previous[fret.labelPlace] = &label;
            }
        }
    }
}

// A line of the file as the geometry's points: the page's y is along the
// board, its x across it.
Line pageLine(const Element& e) {
    return {{number(e.attributes.at("y1")), number(e.attributes.at("x1"))},
            {number(e.attributes.at("y2")), number(e.attributes.at("x2"))}};
}

using testing::expectNear;

void expectNear(const Line& read, const Line& expected, const std::string& what) {
    expectNear(read.from, expected.from, what + " (treble end)");
    expectNear(read.to, expected.to, what + " (bass end)");
}

using testing::offLine;

class FannedSvg : public ::testing::TestWithParam<testing::FannedCase> {};

// Every line where the two calculations and the board's construction put it,
// the perpendicular fret square to the centre line, each side's label at its
// own end of the fret, everything on the page.
TEST_P(FannedSvg, EachFretRunsThroughBothSidesPositions) {
    const testing::FannedCase& c = GetParam();
    const testing::ExpectedBoard e = testing::expectedBoard(c);
    const TemplateGeometry g =
        buildTemplate(calculate(c.M, c.K, c.frets, c.strings).calculation, c.settings());
    const ReadSvg svg = readSvg(templateSvg(g));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    expectFramed(svg);
    const bool fanned = e.trebleScale != e.bassScale;

    expectNear(pageLine(svg.byId.at("nut")), e.nut, "nut");
    expectNear(pageLine(svg.byId.at("saddle")), e.saddle, "saddle");
    expectNear(pageLine(svg.byId.at("centre")), e.centre, "centre");
    const auto strings = stringLines(svg);
    ASSERT_EQ(strings.size(), static_cast<size_t>(c.strings));
    for (size_t s = 0; s < strings.size(); ++s) {
        expectNear(Line{{strings[s][1], strings[s][0]}, {strings[s][3], strings[s][2]}},
                   e.strings[s], "string " + std::to_string(s + 1));
    }
    EXPECT_FALSE(svg.byId.count("string-" + QString::number(c.strings + 1)));

    const Element& square = svg.byId.at(
        c.perpendicularFret == 0 ? "nut" : "fret-" + QString::number(c.perpendicularFret));
    EXPECT_EQ(square.attributes.at("y1"), square.attributes.at("y2"));
    int slanting = 0;
    for (int n = 1; n <= c.frets; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        const QString id = QString::number(n);
        const Element& fret = svg.byId.at("fret-" + id);
        const Line line = pageLine(fret);
        expectNear(line, e.frets[i], "fret " + std::to_string(n));
        slanting += fret.attributes.at("y1") != fret.attributes.at("y2");

        // The number and the treble side's distance left of the treble end,
        // the bass side's right of the bass end, each centred on its end.
        const Element& number_ = svg.byId.at("number-" + id);
        const Element& position = svg.byId.at("position-" + id);
        EXPECT_EQ(number_.text.toStdString(),
                  fanned ? std::to_string(n) + ": " + labelLength(e.treble[i], c.units)
                         : std::to_string(n));
        EXPECT_EQ(position.text.toStdString(), labelLength(e.bass[i], c.units));
        for (const auto& [label, end] : {std::pair{&number_, line.from}, {&position, line.to}}) {
            const double size = number(label->attributes.at("font-size"));
            EXPECT_NEAR(number(label->attributes.at("y")) - 0.35 * size, end.x, 0.0002) << n;
            EXPECT_GT(std::fabs(number(label->attributes.at("x"))), std::fabs(end.y)) << n;
        }

        const QString slotId = "slot-" + id;
        ASSERT_EQ(svg.byId.count(slotId), c.slotWidth > 0 ? 1u : 0u);
        if (c.slotWidth > 0) {
            // Treble near, treble far, bass far, bass near: the fret's ends
            // moved along the board, each side parallel to the fret and half
            // the slot's width from it.
            const Element& slot = svg.byId.at(slotId);
            EXPECT_EQ(slot.name, fanned ? "polygon" : "rect");
            if (slot.name != "polygon") {
                continue;
            }
            std::vector<Point> corners;
            for (const auto& [x, y] : pointList(slot.attributes.at("points"))) {
                corners.push_back({number(y), number(x)});
            }
            ASSERT_EQ(corners.size(), 4u);
            const Line& f = e.frets[i];
            for (const auto& [near, far, end] :
                 {std::tuple{corners[0], corners[1], f.from}, {corners[3], corners[2], f.to}}) {
                EXPECT_NEAR(near.y, end.y, 0.001) << n;
                EXPECT_NEAR(far.y, end.y, 0.001) << n;
                EXPECT_LT(near.x, end.x) << n;
                EXPECT_GT(far.x, end.x) << n;
            }
            for (const Point& corner : corners) {
                EXPECT_NEAR(offLine(corner, f.from, f.to), c.slotWidth / 2, 0.001) << n;
            }
        }
    }
    EXPECT_EQ(slanting, fanned ? c.frets - (c.perpendicularFret > 0) : 0);
    EXPECT_FALSE(svg.byId.count("fret-" + QString::number(c.frets + 1)));

    // Neighbouring labels on either side stay apart.
    for (const char* kind : {"number-", "position-"}) {
        for (int n = 1; n < c.frets; ++n) {
            const Element& label = svg.byId.at(kind + QString::number(n));
            const Element& next = svg.byId.at(kind + QString::number(n + 1));
            EXPECT_LT(
                number(label.attributes.at("y")),
                number(next.attributes.at("y")) - 0.73 * number(next.attributes.at("font-size")))
                << kind << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScalesSidesSquareFrets, FannedSvg,
                         ::testing::ValuesIn(testing::FannedCases));

// Whatever the geometry hands over, the page holds all of it: here a fret
// without labels whose bass end lies before the nut, and a slot beyond the
// saddle.
TEST(TemplateSvgFile, ThePageCoversEveryLineAndSlot) {
    TemplateSettings settings;
    settings.trebleScale = "648";
    settings.slotWidth = 0.5;
    TemplateGeometry g = buildTemplate(calculate("686", "1.05946", 24).calculation, settings);
    g.frets.front().line.to.x = -3;
    g.frets.front().labelPlace = LabelPlace::LeftOut;
    g.frets.back().slot->at(2).x = g.length() + 4;
    const ReadSvg svg = readSvg(templateSvg(g));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    expectFramed(svg);
    EXPECT_EQ(svg.byId.at("fret-1").attributes.at("y2"), "-3.0000");
}

TEST(TemplateSvgFile, SameBytesEveryTimeAndAsSaved) {
    const auto run = calculate("647.7", "1.05946", 24);
    const TemplateGeometry g = buildTemplate(run.calculation, {});
    const std::string bytes = templateSvg(g);
    EXPECT_EQ(templateSvg(buildTemplate(run.calculation, {})), bytes);
    EXPECT_EQ(bytes.substr(0, 39), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // UTF-8 as written, the title's Cyrillic included.
    EXPECT_NE(bytes.find("<title>Грифограф: шаблон грифа в натуральную величину</title>"),
              std::string::npos);
    testing::expectSavedAs(bytes, [&](const std::string& name) { saveTemplateSvg(name, g); });
}

std::string goldenFile(const std::string& name) {
    std::ifstream in(std::string(GRIFOGRAF_SVG_GOLDEN) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The files recorded before the writer was plain C++, byte for byte.
TEST(TemplateSvgFile, WritesTheRecordedBytes) {
    TemplateSettings inches;
    inches.units = LengthUnit::Inches;
    inches.slotWidth = 0.5;
    const struct {
        const char* M;
        const char* K;
        int frets;
        TemplateSettings settings;
        const char* golden;
    } cases[] = {{"647.7", "1.05946", 21, {}, "default-21.svg"},
                 {"647.7", "1.05946", 50, inches, "inches-50-slots.svg"},
                 {"300", "1.2", 2, {}, "two-frets.svg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const TemplateGeometry g =
            buildTemplate(calculate(c.M, c.K, c.frets).calculation, c.settings);
        EXPECT_EQ(templateSvg(g), goldenFile(c.golden));
    }
}

// Every text is escaped: markup characters read back as themselves, a
// character XML cannot hold and a malformed byte as U+FFFD.
TEST(TemplateSvgFile, EscapesEveryText) {
    TemplateGeometry g = buildTemplate(calculate("647.7", "1.05946", 3).calculation, {});
    g.titleLines = {"a<b>&c\"d'e\tf", std::string("x\x01y\xFFz\r") + "\xEF\xBF\xBE"};
    g.frets[0].trebleSideText = "]]>";
    const ReadSvg svg = readSvg(templateSvg(g));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    std::vector<QString> texts;
    for (const Element& e : svg.elements) {
        if (e.name == "title" || (e.name == "text" && e.attributes.count("id") == 0)) {
            texts.push_back(e.text);
        }
    }
    const QString replacement(QChar(0xFFFD));
    EXPECT_EQ(texts, (std::vector<QString>{
                         QString::fromUtf8("a<b>&c\"d'e\tf"), QString::fromUtf8("a<b>&c\"d'e\tf"),
                         "x" + replacement + "y" + replacement + "z\r" + replacement}));
    EXPECT_EQ(svg.byId.at("number-1").text, "]]>");
}

}  // namespace
}  // namespace grifograf
