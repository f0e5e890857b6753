// The PDF template read back through poppler: pages and sizes (pdfinfo), the
// words and the fonts (pdftotext, pdffonts), and the printed marks measured on
// pdftoppm's raster at 10 px per mm.

#include "pdf_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPen>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <map>

#include "exceptions.h"
#include "pdf_reading.h"
#include "svg_pages.h"
#include "template_pages.h"
#include "template_support.h"

namespace grifograf {
namespace {

using testing::calculate;
using testing::PixelsPerMm;

const QString RulerWords =
    QStringLiteral("Печатайте в масштабе 100 %. Проверьте линейкой: эта полоса — 100 мм.");

TemplateGeometry templateOf(const std::string& M, int frets, TemplateSettings settings = {}) {
    return buildTemplate(calculate(M, "1.05946", frets).calculation, settings);
}

class PdfTemplate : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    QString save(const TemplateGeometry& g, const QString& name = "t.pdf") {
        saveTemplatePdf(path(name).toStdString(), g);
        return path(name);
    }
};

struct PaperCase {
    PaperSize paper;
    int pages;
    double width;  // points, as the file records them
    double height;
};

class PdfPaper : public PdfTemplate, public ::testing::WithParamInterface<PaperCase> {};

// 647.7 mm and 21 frets: the drawing is 653.7 mm long with its margins; a page
// of the table follows the drawing's tiles.
INSTANTIATE_TEST_SUITE_P(Papers, PdfPaper,
                         ::testing::Values(PaperCase{PaperSize::A4, 4, 595, 842},
                                           PaperCase{PaperSize::Letter, 5, 612, 792},
                                           PaperCase{PaperSize::Legal, 4, 612, 1008},
                                           PaperCase{PaperSize::A3, 3, 842, 1191},
                                           PaperCase{PaperSize::Fit, 1, 0, 0}),
                         [](const auto& info) { return std::string(paperName(info.param.paper)); });

TEST_P(PdfPaper, PrintsEveryPageAtFullSizeWithItsRuler) {
    const PaperCase c = GetParam();
    TemplateSettings settings;
    settings.paper = c.paper;
    const TemplateGeometry g = templateOf("647.7", 21, settings);
    const TemplatePages layout = TemplatePages::forPaper(g, c.paper);
    ASSERT_EQ(layout.pageCount(), c.pages);
    const QString pdf = save(g);

    const auto pages = testing::pdfPages(pdf);
    ASSERT_EQ(pages.size(), static_cast<size_t>(c.pages));
    for (const auto& page : pages) {
        if (c.paper == PaperSize::Fit) {
            // The sheet's size in whole points, as a PDF page records it.
            EXPECT_NEAR(page.widthPoints, layout.sheet().width / 25.4 * 72, 0.5);
            EXPECT_NEAR(page.heightPoints, layout.sheet().height / 25.4 * 72, 0.5);
        } else {
            EXPECT_EQ(page.widthPoints, c.width);
            EXPECT_EQ(page.heightPoints, c.height);
        }
    }
    const auto images = testing::renderPages(pdf, dir.path());
    ASSERT_EQ(images.size(), static_cast<size_t>(c.pages));
    testing::expectRulerOnEveryPage(images);
    testing::expectFretsInPlace(g, layout, images, c.paper == PaperSize::Fit);

    const QString text = testing::pdfText(pdf);
    EXPECT_EQ(text.count(RulerWords), c.pages);
    for (int i = 1; i <= c.pages; ++i) {
        // pdftotext may close up the blanks around the stroke.
        EXPECT_TRUE(
            text.contains(QRegularExpression(QString("\\b%1 ?/ ?%2\\b").arg(i).arg(c.pages))))
            << i;
    }

    if (c.paper == PaperSize::A4) {
        if (const QByteArray picture = qgetenv("GRIFOGRAF_TEMPLATE_PAGE"); !picture.isEmpty()) {
            testing::runTool(PDFTOPPM_PROGRAM,
                             {"-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                              QString::fromLocal8Bit(picture).chopped(4)});
        }
    }
}

struct ScaleCase {
    const char* M;
    int frets;
    PaperSize paper;
};

class PdfScale : public PdfTemplate, public ::testing::WithParamInterface<ScaleCase> {};

INSTANTIATE_TEST_SUITE_P(
    Scales, PdfScale,
    ::testing::Values(ScaleCase{"300", 50, PaperSize::Fit}, ScaleCase{"300", 2, PaperSize::Fit},
                      ScaleCase{"628.65", 24, PaperSize::Fit}, ScaleCase{"1100", 2, PaperSize::Fit},
                      ScaleCase{"1100", 50, PaperSize::Fit}, ScaleCase{"300", 50, PaperSize::A4},
                      ScaleCase{"1100", 50, PaperSize::A4},
                      ScaleCase{"864", 36, PaperSize::Letter}));

TEST_P(PdfScale, EveryFretLiesAtItsPlace) {
    const ScaleCase c = GetParam();
    TemplateSettings settings;
    settings.paper = c.paper;
    const TemplateGeometry g = templateOf(c.M, c.frets, settings);
    const TemplatePages layout = TemplatePages::forPaper(g, c.paper);
    const QString pdf = save(g);
    const auto images = testing::renderPages(pdf, dir.path());
    ASSERT_EQ(images.size(), static_cast<size_t>(layout.pageCount()));
    testing::expectRulerOnEveryPage(images);
    testing::expectFretsInPlace(g, layout, images, c.paper == PaperSize::Fit);
}

TEST_F(PdfTemplate, HoldsTheTitleBlockAndTheTableInCyrillicWithItsFontEmbedded) {
    for (const LengthUnit units : {LengthUnit::Millimetres, LengthUnit::Inches}) {
        TemplateSettings settings;
        settings.units = units;
        const TemplateGeometry g = templateOf("647.7", 21, settings);
        const QString pdf = save(g);
        EXPECT_EQ(testing::pdfTitle(pdf), QString::fromStdString(g.titleLines.front()));
        const QString text = testing::pdfText(pdf);
        for (const std::string& line : g.titleLines) {
            EXPECT_TRUE(text.contains(QString::fromStdString(line))) << line;
        }
        const QString unit = units == LengthUnit::Inches ? "дюйм." : "мм";
        for (const QString& heading : {QString("Лад"), "От порожка, " + unit,
                                       "От предыдущего, " + unit, "До седла, " + unit}) {
            EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
        }
        // Each row of the table, as one line of text.
        for (const PositionRow& row : positionRows(g)) {
            const auto value = [&](double mm) {
                return QString::fromStdString(labelLength(mm, units));
            };
            const QString line = QString::number(row.fret) + " +" + value(row.fromNut) + " +" +
                                 value(row.fromPrevious) + " +" + value(row.toSaddle);
            EXPECT_TRUE(text.contains(QRegularExpression(line))) << line.toStdString();
        }
        const QStringList fonts = testing::pdfFontRows(pdf);
        ASSERT_FALSE(fonts.isEmpty());
        for (const QString& row : fonts) {
            const QStringList fields = row.split(' ', Qt::SkipEmptyParts);
            ASSERT_GE(fields.size(), 7);
            EXPECT_EQ(fields[fields.size() - 5], "yes") << row.toStdString();
        }
    }
}

TEST_F(PdfTemplate, SlotsAndInchesDrawAndMeasureAlike) {
    TemplateSettings settings;
    settings.paper = PaperSize::Fit;
    settings.slotWidth = 0.6;
    settings.units = LengthUnit::Inches;
    const TemplateGeometry g = templateOf("647.7", 21, settings);
    const QString pdf = save(g);
    const auto images = testing::renderPages(pdf, dir.path());
    ASSERT_EQ(images.size(), 1u);
    testing::expectRulerOnEveryPage(images);
    // A slot prints as its two edges, each half the slot width from the position.
    const TemplatePages layout = TemplatePages::fitted(g);
    const double across = testing::clearOfStrings(g);
    const auto area = layout.drawingArea(0);
    const auto runs = testing::darkRunsDown(
        images[0],
        static_cast<int>(std::lround(layout.paperPoint(0, {0, across})->x() * PixelsPerMm)),
        static_cast<int>(area.top * PixelsPerMm),
        static_cast<int>((area.top + area.height) * PixelsPerMm));
    for (const FretMark& fret : g.frets) {
        const double y = layout.paperPoint(0, {fret.position, across})->y();
        for (const double edge : {y - 0.3, y + 0.3}) {
            EXPECT_TRUE(std::any_of(runs.begin(), runs.end(),
                                    [&](double r) { return std::fabs(r - edge) <= 0.2; }))
                << "fret " << fret.fret << " edge " << edge;
        }
    }
}

// Where the fanned board's nut, frets and saddle lie, from the two
// calculations alone: line n through the treble string's point Pt(n) and the
// bass string's Pb(n), each the distance along the centre line from its
// string's nut end, with the strings spread 35 mm at the nut and 52 mm at
// the saddle (the defaults), fret 8 at one distance on both; extended to the
// board's edges, the saddle to the end width.
std::vector<Line> fannedLines(const TemplateGeometry& g) {
    const auto bass = calculate("686", "1.05946", 24);
    const auto treble = calculate("648", "1.05946", 24);
    const auto distance = [](const testing::CalculatedTemplate& side, int n) -> double {
        return n == 0    ? 0.0
               : n <= 24 ? side.tablePositions[static_cast<size_t>(n - 1)]
                         : side.calculation.scaleLength;
    };
    const double bassNut = g.strings.back().from.x;
    const double trebleNut = bassNut + distance(bass, 8) - distance(treble, 8);
    const auto onString = [](double nut, double d, double scale, double side) {
        return Point{nut + d, side * (35 + (52 - 35) * d / scale) / 2};
    };
    // Where the line through a and b meets the line through c and d.
    const auto meet = [](Point a, Point b, Point c, Point d) {
        const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) /
                         ((b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x));
        return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    std::vector<Line> lines;
    for (int n = 0; n <= 25; ++n) {
        const Point t = onString(trebleNut, distance(treble, n), 648, -1);
        const Point b = onString(bassNut, distance(bass, n), 686, 1);
        if (n <= 24) {
            lines.push_back(
                {meet(t, b, g.outline[0], g.outline[1]), meet(t, b, g.outline[3], g.outline[2])});
        } else {
            lines.push_back({meet(t, b, {0, -28}, {1, -28}), meet(t, b, {0, 28}, {1, 28})});
        }
    }
    return lines;
}

// On three tiles down an A4 sheet and on one fitted page, each slanted fret,
// the nut and the saddle end on the edges where both scales put them.
TEST_F(PdfTemplate, AFannedBoardsSlantedFretsEndWhereBothScalesPutThem) {
    for (const auto& [paper, pageCount] : {std::pair{PaperSize::A4, 4}, {PaperSize::Fit, 1}}) {
        SCOPED_TRACE(paperName(paper));
        TemplateSettings settings;
        settings.paper = paper;
        const TemplateGeometry g = testing::fannedBoard(settings);
        const TemplatePages layout = TemplatePages::forPaper(g, paper);
        ASSERT_EQ(layout.pageCount(), pageCount);
        const QString pdf = save(g);
        EXPECT_EQ(testing::pdfPages(pdf).size(), static_cast<size_t>(pageCount));
        const auto images = testing::renderPages(pdf, dir.path());
        ASSERT_EQ(images.size(), static_cast<size_t>(pageCount));
        testing::expectRulerOnEveryPage(images);
        testing::expectLineEndsInPlace(fannedLines(g), layout, images);
    }
}

// The board as it is built, printed on A4 tiles and on one fitted page: the
// saddle line through the outer strings' compensated points, the nut line
// through theirs, the string guide behind a zero fret and the frets that stop
// beside a short string, each where the board's construction puts it.
TEST_F(PdfTemplate, TheBoardAsBuiltPrintsEachMarkAtItsPlace) {
    const auto run = calculate("647.7", "1.05946", 21);
    const double M = 647.7f;
    const double last = run.tablePositions[20];
    // String s (0 the treble one) across the board at x: 35 mm apart at the
    // nut, 52 mm at the saddle.
    const auto stringY = [&](int s, double x) {
        const double atNut = -17.5 + 7.0 * s;
        return atNut + (-26.0 + 10.4 * s - atNut) * x / M;
    };
    const double setbacks[] = {1.5, 1.8, 2.1, 2.4, 2.7, 3};
    const Point trebleSaddle{M + 1.5, stringY(0, M + 1.5)};
    const Point bassSaddle{M + 3, stringY(5, M + 3)};
    const auto onSaddleLine = [&](double y) {
        return Point{trebleSaddle.x + (bassSaddle.x - trebleSaddle.x) * (y - trebleSaddle.y) /
                                          (bassSaddle.y - trebleSaddle.y),
                     y};
    };
    std::vector<Line> expected{{onSaddleLine(-28), onSaddleLine(28)},
                               {{2, -21.5}, {2, 21.5}},
                               {{-3.5, -21.5}, {-3.5, 21.5}}};
    for (int n = 1; n < 5; ++n) {
        const double x = run.tablePositions[static_cast<size_t>(n - 1)];
        expected.push_back({{x, -(43 + 13 * x / last) / 2}, {x, stringY(4, x)}});
    }
    for (const PaperSize paper : {PaperSize::A4, PaperSize::Fit}) {
        SCOPED_TRACE(paperName(paper));
        TemplateSettings settings;
        settings.paper = paper;
        settings.saddleSetbacks.assign(std::begin(setbacks), std::end(setbacks));
        settings.nutOffsets = {2};
        settings.zeroFret = 3.5;
        settings.shortString = TemplateSettings::ShortString{6, 5};
        const TemplateGeometry g = buildTemplate(run.calculation, settings);
        const TemplatePages layout = TemplatePages::forPaper(g, paper);
        const QString pdf = save(g);
        const auto images = testing::renderPages(pdf, dir.path());
        ASSERT_EQ(images.size(), static_cast<size_t>(layout.pageCount()));
        testing::expectRulerOnEveryPage(images);
        testing::expectLineEndsInPlace(expected, layout, images);
        // The title block states every mark.
        const QString text = testing::pdfText(pdf);
        for (const char* line :
             {"Вынос седла за мензуру (струны 1-6): 1.5 / 1.8 / 2.1 / 2.4 / 2.7 / 3 мм",
              "Сдвиг порожка к седлу: 2 мм у каждой струны",
              "Нулевой лад; направляющая струн за ним на 3.5 мм",
              "6-я струна начинается у 5-го лада"}) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
        }
    }
}

// Its table lists both sides' distances under each heading, the first
// string's, then the last's.
TEST_F(PdfTemplate, AFannedBoardsTableListsBothSides) {
    const auto bass = calculate("686", "1.05946", 24).tablePositions;
    const auto treble = calculate("648", "1.05946", 24).tablePositions;
    for (const LengthUnit units : {LengthUnit::Millimetres, LengthUnit::Inches}) {
        TemplateSettings settings;
        settings.units = units;
        const TemplateGeometry g = testing::fannedBoard(settings);
        const QString text = testing::pdfText(save(g));
        const QString unit = units == LengthUnit::Inches ? "дюйм." : "мм";
        for (const QString& heading :
             {"От порожка, " + unit, "От предыдущего, " + unit, "До седла, " + unit,
              QString("Лад +1-я струна +6-я струна +1-я струна +6-я струна +1-я струна +6-я "
                      "струна")}) {
            EXPECT_TRUE(text.contains(QRegularExpression(heading))) << heading.toStdString();
        }
        const auto value = [&](double mm) {
            return QString::fromStdString(labelLength(mm, units));
        };
        for (size_t i = 0; i < bass.size(); ++i) {
            QString line = QString::number(i + 1);
            const double t = treble[i], b = bass[i];
            const double tp = i > 0 ? treble[i - 1] : 0.0, bp = i > 0 ? bass[i - 1] : 0.0;
            for (const double mm : {t, b, t - tp, b - bp, 648 - t, 686 - b}) {
                line += " +" + value(mm);
            }
            EXPECT_TRUE(text.contains(QRegularExpression(line))) << line.toStdString();
        }
    }
}

// The shared strip of two neighbouring pages, compared pixel by pixel: the
// last 10 mm of page `here`'s drawing area to the right of it (or below it)
// against the first 10 mm of page `there`'s. Along the board a label is
// written only on the page that shows it whole, so across a row seam the
// labels' columns are compared in the strip's middle 4 mm only. Gives the
// pixels that differ; each strip must hold some of the drawing.
long differingPixels(const QImage& a, const QImage& b, const TemplatePages::Rect& area, bool across,
                     const TemplatePages::Rect& board) {
    const auto px = [](double mm) { return static_cast<int>(std::lround(mm * PixelsPerMm)); };
    const int strip = px(TileOverlap);
    const int edge = 3;  // the clip's own antialiased edge
    long differing = 0;
    long inked = 0;
    for (int k = edge; k < strip - edge; ++k) {
        const bool middle = k >= px(3) && k < strip - px(3);
        const int from = across ? px(area.top) : px(area.left);
        const int to = across ? px(area.top + area.height) : px(area.left + area.width);
        for (int j = from + edge; j < to - edge; ++j) {
            if (!across && !middle && (j < px(board.left) || j >= px(board.left + board.width))) {
                continue;
            }
            const int end = px(across ? area.left + area.width : area.top + area.height) - strip;
            const int start = px(across ? area.left : area.top);
            const QPoint here = across ? QPoint(end + k, j) : QPoint(j, end + k);
            const QPoint there = across ? QPoint(start + k, j) : QPoint(j, start + k);
            const int p = qGray(a.pixel(here));
            const int q = qGray(b.pixel(there));
            inked += p < 128;
            differing += std::abs(p - q) > 160;
        }
    }
    EXPECT_GT(inked, 100) << "the strip holds nothing to compare";
    return differing;
}

// A registration mark (a circle of 3 mm about its centre) read on a ring of
// points between the cross's arms: how many of the 16 are inked.
int markPoints(const QImage& page, double x, double y) {
    int inked = 0;
    for (int k = 0; k < 16; ++k) {
        const double angle = (k + 0.5) * 2 * M_PI / 16;
        const int cx = static_cast<int>(std::lround((x + 3 * std::cos(angle)) * PixelsPerMm));
        const int cy = static_cast<int>(std::lround((y + 3 * std::sin(angle)) * PixelsPerMm));
        bool dark = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                dark = dark || qGray(page.pixel(cx + dx, cy + dy)) < 160;
            }
        }
        inked += dark;
    }
    return inked;
}

// Neighbouring tiles hold the same 10 mm of the drawing, across and along the
// board, and registration marks sit on the seams and nowhere else.
TEST_F(PdfTemplate, AWideBoardTilesAcrossAndAlongWithTenMillimetresOfOverlap) {
    TemplateSettings settings;
    settings.nutWidth = 100;
    settings.endWidth = 250;
    // Frets at 232.6 and 466.1 mm lie in the strips shared along the board.
    const TemplateGeometry g = templateOf("699.5", 21, settings);
    const TemplatePages layout(g, *paperSheet(PaperSize::A4));
    // Two columns (the board and its labels are 270 mm wide) by three rows,
    // then the table.
    ASSERT_EQ(layout.pageCount(), 2 * 3 + 1);
    const auto a = layout.drawingArea(0);
    for (int i = 0; i < 6; ++i) {
        const int right = i % 2 == 0 ? i + 1 : -1;
        const int below = i + 2 < 6 ? i + 2 : -1;
        for (const auto& [next, dx, dy] :
             {std::tuple{right, a.width - 10, 0.0}, std::tuple{below, 0.0, a.height - 10}}) {
            if (next < 0)
                continue;
            // A point of the drawing on both pages lies the tile less the overlap apart.
            for (const FretMark& fret : g.frets) {
                for (const double y : {-fret.width / 2, 0.0, fret.width / 2}) {
                    const auto here = layout.paperPoint(i, {fret.position, y});
                    const auto there = layout.paperPoint(next, {fret.position, y});
                    if (here && there) {
                        EXPECT_DOUBLE_EQ(here->x() - there->x(), dx);
                        EXPECT_DOUBLE_EQ(here->y() - there->y(), dy);
                    }
                }
            }
        }
    }
    const QString pdf = save(g);
    const auto images = testing::renderPages(pdf, dir.path());
    ASSERT_EQ(images.size(), 7u);
    testing::expectRulerOnEveryPage(images);
    testing::expectFretsInPlace(g, layout, images, false);

    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const int column = i % 2;
        const auto area = layout.drawingArea(i);
        // The board's own columns, 40 mm each side of the centre line, where
        // no label is written.
        TemplatePages::Rect board{};
        for (const FretMark& fret : g.frets) {
            if (const auto centre = layout.paperPoint(i, {fret.position, 0});
                centre && !board.width) {
                board.left = centre->x() - 40;
                board.width = 80;
            }
        }
        if (column == 0) {
            EXPECT_EQ(differingPixels(images[i], images[i + 1], area, true, board), 0)
                << "pages " << i + 1 << " and " << i + 2;
        }
        if (row < 2) {
            EXPECT_EQ(differingPixels(images[i], images[i + 2], area, false, board), 0)
                << "pages " << i + 1 << " and " << i + 3;
        }
        // A mark at each corner of the drawing area where a seam ends, and
        // none where no neighbour meets.
        const double l = area.left + 5, t = area.top + 5;
        const double r = area.left + area.width - 5, b = area.top + area.height - 5;
        const bool up = row > 0, down = row<2, before = column> 0, after = column < 1;
        for (const auto& [x, y, seam] : {std::tuple{l, t, up || before},
                                         {r, t, up || after},
                                         {l, b, down || before},
                                         {r, b, down || after}}) {
            const int inked = markPoints(images[i], x, y);
            if (seam) {
                EXPECT_GE(inked, 14) << "page " << i + 1 << ", mark at " << x << ", " << y;
            } else {
                EXPECT_LE(inked, 6) << "page " << i + 1 << ", no mark at " << x << ", " << y;
            }
        }
    }
}

// The SVG pages, which the browser prints, dash their lines as Qt's pens
// dash the PDF's: the centre line's dash and dot, the seams' dashes, each
// in pen widths as QPen has them.
TEST(TemplateSvgPagesDashes, AreQtsPensDashes) {
    const PageModel model = PageModel::forPaper(
        buildTemplate(calculate("864", "1.05946", 24).calculation, {}), PaperSize::A4);
    ASSERT_GT(model.pageCount(), 2);
    std::map<QString, int> seen;
    for (int i = 0; i < model.pageCount(); ++i) {
        const QString document =
            QString::fromStdString(templateSvgPages(model)[static_cast<size_t>(i)]);
        const QRegularExpression dashed(
            "stroke-width=\"([0-9.]+)\" stroke-dasharray=\"([0-9. ]+)\"");
        for (auto m = dashed.globalMatch(document); m.hasNext();) {
            const auto match = m.next();
            const double width = match.captured(1).toDouble();
            const QStringList dashes = match.captured(2).split(' ');
            const Qt::PenStyle style = dashes.size() == 4 ? Qt::DashDotLine : Qt::DashLine;
            const QList<qreal> pattern = QPen(style).dashPattern();
            ASSERT_EQ(dashes.size(), pattern.size()) << match.captured(2).toStdString();
            for (qsizetype k = 0; k < pattern.size(); ++k) {
                EXPECT_EQ(dashes[k], QString::fromStdString(fixedText(pattern[k] * width, 4)))
                    << match.captured(2).toStdString();
            }
            ++seen[match.captured(2)];
        }
    }
    // The centre line at 0.1 mm on every page of the drawing, the seams' dashes too.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PdfTemplate, RefusesWhatCannotBePrintedAndLeavesTheOldFile) {
    const std::string old = path("old.pdf").toStdString();
    std::ofstream(old) << "old";
    struct Case {
        TemplateSettings settings;
        const char* M;
        std::string message;
    };
    TemplateSettings wide;
    wide.nutWidth = 5000;
    wide.endWidth = 5000;
    TemplateSettings fit;
    fit.paper = PaperSize::Fit;
    // One page past the cap: 10 columns by 20 rows and the table.
    TemplateSettings past = wide;
    past.nutWidth = past.endWidth = 1650;
    // A fitted page a tenth of a millimetre too wide.
    TemplateSettings fitWide = fit;
    fitWide.nutWidth = fitWide.endWidth = 4912.1;
    // The advice is what can help: a larger paper where A3 takes the
    // template, else the fitted page where a PDF can hold it, else neither.
    TemplateSettings broad;
    broad.nutWidth = 2500;
    broad.endWidth = 2500;
    TemplateSettings broadOnA3 = broad;
    broadOnA3.paper = PaperSize::A3;
    TemplateSettings wider;
    wider.nutWidth = 4500;
    wider.endWidth = 4500;
    wider.paper = PaperSize::A3;
    for (const Case& c :
         {Case{wide, "9000",
               "The template would need 1093 pages, more than 200; no paper takes it: save it "
               "as SVG or DXF, or make the template smaller"},
          Case{past, "4600",
               "The template would need 201 pages, more than 200; choose a larger paper"},
          Case{broad, "3500",
               "The template would need 225 pages, more than 200; choose a larger paper"},
          Case{wider, "4800",
               "The template would need 239 pages, more than 200; choose the paper fitted to "
               "the template (one page, for a plotter)"},
          Case{fit, "6000", "The template is too large for one page: 6061.0 mm, at most 5080.0 mm"},
          Case{fit, "5019.1",
               "The template is too large for one page: 5080.1 mm, at most 5080.0 mm"},
          Case{fitWide, "647.7",
               "The template is too large for one page: 5080.2 mm, at most 5080.0 mm"}}) {
        const TemplateGeometry g = templateOf(c.M, 21, c.settings);
        try {
            saveTemplatePdf(old, g);
            ADD_FAILURE() << c.message;
        } catch (const ETemplateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        std::ifstream in(old);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
    // What the advice says helps, does.
    EXPECT_EQ(TemplatePages::forPaper(templateOf("3500", 21, broadOnA3), PaperSize::A3).pageCount(),
              101);
    EXPECT_EQ(TemplatePages::fitted(templateOf("4800", 21, wider)).pageCount(), 1);
    // A printer's printable area too small for the ruler.
    try {
        TemplatePages(templateOf("647.7", 21), PageSheet{105, 148, 3, 3, 3, 3});
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(
            e.what(),
            "The printable area of the page, 99.0 × 142.0 mm, is too small for the template");
    }
}

// The largest templates that are printed: 200 pages (9 columns by 22 rows
// and two pages of the table), and a fitted page a tenth of a millimetre
// inside PDF's largest, 14400 points, along the board and across it.
TEST_F(PdfTemplate, PrintsTwoHundredPagesAndTheLargestFittedPage) {
    TemplateSettings letter;
    letter.paper = PaperSize::Letter;
    letter.nutWidth = letter.endWidth = 1500;
    EXPECT_EQ(testing::pdfPages(save(templateOf("4600", 50, letter))).size(), 200u);

    TemplateSettings fit;
    fit.paper = PaperSize::Fit;
    TemplateSettings fitWide = fit;
    fitWide.nutWidth = fitWide.endWidth = 4911.8;
    for (const auto& [M, settings, along] :
         {std::tuple{"5018.9", fit, true}, std::tuple{"647.7", fitWide, false}}) {
        const auto pages = testing::pdfPages(save(templateOf(M, 21, settings)));
        ASSERT_EQ(pages.size(), 1u) << M;
        const double side = along ? pages[0].heightPoints : pages[0].widthPoints;
        EXPECT_GE(side, 14399) << M;
        EXPECT_LE(side, 14400) << M;
    }
}

TEST_F(PdfTemplate, FailsToSaveAsEverySaveFails) {
    const TemplateGeometry g = templateOf("647.7", 21);
    const std::string missing = path("no/such/folder/t.pdf").toStdString();
    try {
        saveTemplatePdf(missing, g);
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.what(), "Cannot create file " + missing);
    }
    try {
        saveTemplatePdf("/dev/full", g);
        ADD_FAILURE();
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
}

// On a platform without fonts (Qt's "minimal") every text would print as
// boxes: the template is refused instead. Run in a child on that platform.
TEST_F(PdfTemplate, WithoutAFontForCyrillicRefusesRatherThanPrintBoxes) {
    if (QGuiApplication::platformName() != "minimal") {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "minimal");
        child.setProcessEnvironment(environment);
        child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=PdfTemplate.WithoutAFontForCyrillicRefusesRatherThanPrintBoxes"});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        return;
    }
    const std::string file = path("t.pdf").toStdString();
    try {
        saveTemplatePdf(file, templateOf("647.7", 21));
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(e.what(), "There is no font with Cyrillic letters for the template's pages");
    }
    EXPECT_FALSE(QFile::exists(path("t.pdf")));
}

}  // namespace
}  // namespace grifograf
