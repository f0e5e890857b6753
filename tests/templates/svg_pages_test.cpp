// The printed pages as SVG documents, read back by Qt's XML reader: one
// document per page, each as large as its paper in mm, the calibration
// ruler's ticks at their exact millimetres.

#include "svg_pages.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <vector>

#include "font_metrics.h"
#include "template_support.h"

namespace grifograf {
namespace {

using testing::calculate;

struct SvgElement {
    QString name;
    std::map<QString, QString> attributes;
    QString group;  // the id of the group it is in
    QString text;
};

struct SvgPage {
    std::map<QString, QString> root;
    std::vector<SvgElement> elements;
    int documents = 0;  // root elements read
};

SvgPage readPage(const std::string& bytes) {
    SvgPage page;
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    std::vector<QString> groups;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            std::map<QString, QString> attributes;
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                attributes[a.qualifiedName().toString()] = a.value().toString();
            }
            if (depth++ == 0) {
                ++page.documents;
                EXPECT_EQ(xml.name(), QStringLiteral("svg"));
                EXPECT_EQ(xml.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
                page.root = attributes;
                continue;
            }
            EXPECT_EQ(attributes.count("transform"), 0u);
            const QString name = xml.name().toString();
            if (name == "g") {
                groups.push_back(attributes["id"]);
            }
            page.elements.push_back(
                {name, attributes, groups.empty() ? QString() : groups.back(), QString()});
        } else if (xml.isCharacters() && !xml.isWhitespace() && !page.elements.empty()) {
            page.elements.back().text += xml.text();
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QStringLiteral("g")) {
                groups.pop_back();
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return page;
}

QString mm(double value) {
    return QString::fromStdString(fixedText(value, 4));
}

TEST(TemplateSvgPages, OneDocumentPerPageAsLargeAsItsPaper) {
    const auto run = calculate("647.7", "1.05946", 24);
    for (const PaperSize paper :
         {PaperSize::A4, PaperSize::Letter, PaperSize::Legal, PaperSize::A3, PaperSize::Fit}) {
        SCOPED_TRACE(paperName(paper));
        TemplateSettings settings;
        settings.paper = paper;
        const PageModel model =
            PageModel::forPaper(buildTemplate(run.calculation, settings), paper);
        const std::vector<std::string> documents = templateSvgPages(model);
        ASSERT_EQ(static_cast<int>(documents.size()), model.pageCount());
        if (paper != PaperSize::Fit) {
            EXPECT_EQ(model.sheet().width, paperOf(paper).width);
            EXPECT_EQ(model.sheet().height, paperOf(paper).height);
        }
        const QString width = mm(model.sheet().width);
        const QString height = mm(model.sheet().height);
        for (int i = 0; i < model.pageCount(); ++i) {
            const SvgPage page = readPage(documents[static_cast<size_t>(i)]);
            EXPECT_EQ(page.documents, 1);
            EXPECT_EQ(page.root.at("width"), width + "mm");
            EXPECT_EQ(page.root.at("height"), height + "mm");
            EXPECT_EQ(page.root.at("viewBox"), "0 0 " + width + " " + height);
            // The page's place among them.
            bool place = false;
            for (const SvgElement& e : page.elements) {
                place = place || (e.group == "header" &&
                                  e.text == QString("%1 / %2").arg(i + 1).arg(model.pageCount()));
            }
            EXPECT_TRUE(place) << i;
        }
    }
}

// The 100 mm bar's ticks one millimetre apart and the 4 in bar's 1/16 in,
// each at its exact place, on every page.
TEST(TemplateSvgPages, TheRulersTicksAreAtTheirExactPlaces) {
    const auto run = calculate("647.7", "1.05946", 21);
    const PageModel model = PageModel::forPaper(buildTemplate(run.calculation, {}), PaperSize::A4);
    ASSERT_GT(model.pageCount(), 1);
    for (const std::string& document : templateSvgPages(model)) {
        const SvgPage page = readPage(document);
        std::vector<const SvgElement*> ticks;
        std::vector<const SvgElement*> bars;
        for (const SvgElement& e : page.elements) {
            if (e.group == "ruler" && e.name == "line") {
                ticks.push_back(&e);
            } else if (e.group == "ruler" && e.name == "rect") {
                bars.push_back(&e);
            }
        }
        ASSERT_EQ(ticks.size(), 101u + 65u);
        ASSERT_EQ(bars.size(), 2u);
        // The bars start 1.5 mm into the content, which starts at the 10 mm margin.
        EXPECT_EQ(bars[0]->attributes.at("x"), "11.5000");
        EXPECT_EQ(bars[0]->attributes.at("width"), "100.0000");
        EXPECT_EQ(bars[1]->attributes.at("width"), "101.6000");
        for (int t = 0; t <= 100; ++t) {
            EXPECT_EQ(ticks[static_cast<size_t>(t)]->attributes.at("x1"), mm(11.5 + t)) << t;
            EXPECT_EQ(ticks[static_cast<size_t>(t)]->attributes.at("x2"), mm(11.5 + t)) << t;
        }
        for (int t = 0; t <= 64; ++t) {
            EXPECT_EQ(ticks[101 + static_cast<size_t>(t)]->attributes.at("x1"),
                      mm(11.5 + 4 * MillimetresPerInch * t / 64))
                << t;
        }
        // A tick's length tells the tens from the fives and the millimetres.
        const auto length = [&](size_t t) {
            return ticks[t]->attributes.at("y1").toDouble() -
                   ticks[t]->attributes.at("y2").toDouble();
        };
        EXPECT_DOUBLE_EQ(length(10), 3.5);
        EXPECT_DOUBLE_EQ(length(15), 2.5);
        EXPECT_DOUBLE_EQ(length(17), 1.5);
    }
}

// The frets lie where the model puts them: each fret line of a tile at its
// position below the nut, in mm, on the page that shows it.
TEST(TemplateSvgPages, FretsLieWhereTheModelPutsThem) {
    const auto run = calculate("647.7", "1.05946", 21);
    const TemplateGeometry g = buildTemplate(run.calculation, {});
    const PageModel model = PageModel::forPaper(g, PaperSize::A4);
    const std::vector<std::string> documents = templateSvgPages(model);
    for (const FretMark& fret : g.frets) {
        int shown = 0;
        for (int i = 0; i < model.pageCount(); ++i) {
            const auto from = model.paperPoint(i, fret.line.from);
            const auto to = model.paperPoint(i, fret.line.to);
            if (!from || !to) {
                continue;
            }
            ++shown;
            bool found = false;
            for (const SvgElement& e : readPage(documents[static_cast<size_t>(i)]).elements) {
                found = found || (e.group == "drawing" && e.name == "line" &&
                                  e.attributes.at("y1") == mm(from->y) &&
                                  e.attributes.at("x1") == mm(from->x) &&
                                  e.attributes.at("x2") == mm(to->x));
            }
            EXPECT_TRUE(found) << fret.fret << " on page " << i + 1;
        }
        EXPECT_GE(shown, 1) << fret.fret;
    }
}

// A fanned board's slanted frets (lines or slots), its strings, nut and
// saddle, each at the model's places; each fret's treble-side label at its
// treble end, its distance at its bass end, the saddle's at the saddle's bass end.
TEST(TemplateSvgPages, AFannedBoardsLinesAndLabelsStandAtTheirEnds) {
    for (const double slotWidth : {0.0, 0.5}) {
        SCOPED_TRACE(slotWidth);
        TemplateSettings settings;
        settings.slotWidth = slotWidth;
        const TemplateGeometry g = testing::fannedBoard(settings);
        const PageModel model = PageModel::fitted(g);
        ASSERT_EQ(model.pageCount(), 1);
        const SvgPage page = readPage(templateSvgPages(model).front());
        const auto on = [&](Point p) { return *model.paperPoint(0, p); };
        const auto hasLine = [&](const Line& l) {
            return std::any_of(page.elements.begin(), page.elements.end(),
                               [&](const SvgElement& e) {
                                   return e.group == "drawing" && e.name == "line" &&
                                          e.attributes.at("x1") == mm(on(l.from).x) &&
                                          e.attributes.at("y1") == mm(on(l.from).y) &&
                                          e.attributes.at("x2") == mm(on(l.to).x) &&
                                          e.attributes.at("y2") == mm(on(l.to).y);
                               });
        };
        // The text `text` written with its middle at y, its anchor `anchor`.
        const auto hasLabel = [&](const std::string& text, double y, const QString& anchor) {
            return std::any_of(
                page.elements.begin(), page.elements.end(), [&](const SvgElement& e) {
                    if (e.group != "drawing" || e.name != "text" || e.text.toStdString() != text) {
                        return false;
                    }
                    const auto a = e.attributes.find("text-anchor");
                    const double size = e.attributes.at("font-size").toDouble();
                    return (a == e.attributes.end() ? QString() : a->second) == anchor &&
                           e.attributes.at("y") == mm(font_metrics::baselineFor(y, size));
                });
        };
        EXPECT_TRUE(hasLine(g.nut));
        EXPECT_TRUE(hasLine(g.saddle));
        ASSERT_EQ(g.strings.size(), 6u);
        for (const Line& string : g.strings) {
            EXPECT_TRUE(hasLine(string));
        }
        for (const FretMark& fret : g.frets) {
            // Every fret slants but the perpendicular one.
            EXPECT_EQ(fret.line.from.x == fret.line.to.x, fret.fret == 8) << fret.fret;
            if (fret.slot) {
                QString points;
                for (const Point& corner : *fret.slot) {
                    points +=
                        (points.isEmpty() ? "" : " ") + mm(on(corner).x) + "," + mm(on(corner).y);
                }
                EXPECT_TRUE(std::any_of(page.elements.begin(), page.elements.end(),
                                        [&](const SvgElement& e) {
                                            return e.group == "drawing" && e.name == "polygon" &&
                                                   e.attributes.at("points") == points;
                                        }))
                    << fret.fret;
            } else {
                EXPECT_TRUE(hasLine(fret.line)) << fret.fret;
            }
            ASSERT_EQ(fret.labelPlace, LabelPlace::Beside);
            EXPECT_TRUE(hasLabel(fret.trebleSideText, on(fret.line.from).y, "end")) << fret.fret;
            EXPECT_TRUE(hasLabel(fret.positionText, on(fret.line.to).y, "")) << fret.fret;
        }
        EXPECT_TRUE(hasLabel("M 686.00", on(g.saddle.to).y, ""));
    }
}

// Tiled along the board, each label of a fanned board stands whole on the
// pages that write it, at its own end of its fret: a fret's two labels on
// different pages where a seam runs between its ends.
TEST(TemplateSvgPages, AFannedBoardsLabelsEachStandWholeOnTheirPages) {
    const TemplateGeometry g = testing::fannedBoard();
    const PageModel model = PageModel::forPaper(g, PaperSize::A4);
    ASSERT_EQ(model.pageCount(), 3 + 1);
    // The pages writing `text` at the middle of `end`, each checked whole.
    const auto pagesOf = [&](const std::string& text, Point end) -> std::vector<int> {
        std::vector<int> pages;
        for (int i = 0; i < model.pageCount(); ++i) {
            const PageRect& area = model.page(i).drawingArea;
            for (const PageItem& item : model.page(i).items) {
                const auto* t = std::get_if<PageText>(&item.shape);
                if (item.part != PagePart::Drawing || !t || t->text != text) {
                    continue;
                }
                const auto at = model.paperPoint(i, end);
                if (!at) {
                    ADD_FAILURE() << text << " on page " << i + 1
                                  << ", which does not show its end";
                    continue;
                }
                EXPECT_EQ(t->baseline, font_metrics::baselineFor(at->y, t->size)) << text;
                EXPECT_GE(at->y - t->size / 2, area.top) << text;
                EXPECT_LE(at->y + t->size / 2, area.top + area.height) << text;
                pages.push_back(i);
            }
        }
        EXPECT_FALSE(pages.empty()) << text << " is on no page";
        return pages;
    };
    int apart = 0;
    for (const FretMark& fret : g.frets) {
        apart += pagesOf(fret.trebleSideText, fret.line.from) !=
                 pagesOf(fret.positionText, fret.line.to);
    }
    pagesOf("M 686.00", g.saddle.to);
    EXPECT_GE(apart, 1);
}

// The table of a fanned board, both sides under each heading, fits the
// width of every paper in every unit, no text over another.
TEST(TemplateSvgPages, AFannedBoardsTableFitsEveryPaper) {
    for (const Paper& paper : Papers) {
        for (const Unit& unit : Units) {
            SCOPED_TRACE(std::string(paper.name) + " " + std::string(unit.name));
            TemplateSettings settings;
            settings.paper = paper.paper;
            settings.units = unit.units;
            const PageModel model =
                PageModel::forPaper(testing::fannedBoard(settings), paper.paper);
            int rows = 0;
            for (const ModelPage& page : model.pages()) {
                std::map<double, std::vector<const PageText*>> lines;  // by baseline
                for (const PageItem& item : page.items) {
                    if (const auto* t = std::get_if<PageText>(&item.shape);
                        t && item.part == PagePart::Table) {
                        EXPECT_GE(t->left, PageMargin) << t->text;
                        EXPECT_LE(t->left + t->width, model.sheet().width - PageMargin) << t->text;
                        lines[t->baseline].push_back(t);
                    }
                }
                for (auto& [baseline, texts] : lines) {
                    std::sort(texts.begin(), texts.end(), [](const PageText* a, const PageText* b) {
                        return a->left < b->left;
                    });
                    for (size_t k = 1; k < texts.size(); ++k) {
                        EXPECT_GE(texts[k]->left, texts[k - 1]->left + texts[k - 1]->width)
                            << texts[k - 1]->text << " | " << texts[k]->text;
                    }
                    rows += texts.size() == 7 && texts.front()->text != "Лад";
                }
            }
            EXPECT_EQ(rows, 24);
        }
    }
}

// The one fitted page holds every line and label of the drawing whole: the
// drawing's extent takes in every line's ends and slot's corners (a wide
// slot's beyond the saddle included) and the labels of both sides of a fan.
TEST(TemplateSvgPages, TheFittedPageHoldsTheWholeDrawing) {
    struct Case {
        const char* M;
        const char* K;
        int frets;
        const char* trebleScale;
        int perpendicular;
        double slotWidth;
        double endMargin;
    };
    for (const Case& c :
         {Case{"686", "1.05946", 24, "648", 8, 0, 6}, Case{"648", "1.05946", 24, "686", 0, 0.6, 6},
          Case{"686", "1.05946", 24, "648", 24, 0, 0}, Case{"647.7", "4", 3, "", 0, 30, 0}}) {
        SCOPED_TRACE(std::string(c.M) + " " + c.trebleScale + " K " + c.K);
        TemplateSettings settings;
        settings.trebleScale = c.trebleScale;
        settings.perpendicularFret = c.perpendicular;
        settings.slotWidth = c.slotWidth;
        settings.endMargin = c.endMargin;
        const PageModel model =
            PageModel::fitted(buildTemplate(calculate(c.M, c.K, c.frets).calculation, settings));
        const ModelPage& page = model.page(0);
        const PageRect& a = page.drawingArea;
        const auto inside = [&](const PagePoint& p) {
            EXPECT_GE(p.x, a.left);
            EXPECT_LE(p.x, a.left + a.width);
            EXPECT_GE(p.y, a.top);
            EXPECT_LE(p.y, a.top + a.height);
        };
        for (const PageItem& item : page.items) {
            if (item.part != PagePart::Drawing) {
                continue;
            }
            if (const auto* l = std::get_if<PageLine>(&item.shape)) {
                inside(l->from);
                inside(l->to);
            } else if (const auto* polygon = std::get_if<PagePolygon>(&item.shape)) {
                for (const PagePoint& p : polygon->points) {
                    inside(p);
                }
            } else if (const auto* t = std::get_if<PageText>(&item.shape)) {
                const double middle = t->baseline - font_metrics::baselineFor(0, t->size);
                inside({t->left, middle - t->size / 2});
                inside({t->left + t->width, middle + t->size / 2});
            }
        }
    }
}

std::vector<const PageText*> textsOf(const ModelPage& page, PagePart part) {
    std::vector<const PageText*> texts;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<PageText>(&item.shape); t && item.part == part) {
            texts.push_back(t);
        }
    }
    return texts;
}

// The fret labels are 0.85 of the narrowest fret spacing high, between 1.2
// and 2.5 mm; a staggered label stands one column further out, a column
// being its side's widest label and 1 mm; the drawing, one tile wide, is
// centred on the sheet.
TEST(TemplateSvgPages, TheLabelsStandInTheirColumnsAtTheirSize) {
    struct Case {
        const char* M;
        int frets;
        double size;  // 0.85 of the last fret's spacing, clamped
        bool staggered;
    };
    for (const Case& c : {
             // fret 36 - fret 35: 262.49612f - 260.26614f = 2.22998046875
             Case{"300", 36, 0x1.e53e666666666p+0, false},
             Case{"647.7", 21, 2.5, false},
             Case{"300", 50, 1.2, true},
         }) {
        SCOPED_TRACE(std::string(c.M) + " " + std::to_string(c.frets));
        const TemplateGeometry g =
            buildTemplate(calculate(c.M, "1.05946", c.frets).calculation, {});
        const PageModel model = PageModel::forPaper(g, PaperSize::A4);
        double half = 0;
        for (const Point& corner : g.outline) {
            half = std::max(half, std::fabs(corner.y));
        }
        const double trebleColumn = font_metrics::textWidth("00", c.size) + 1;
        int staggered = 0;
        for (const ModelPage& page : model.pages()) {
            if (page.row < 0) {
                continue;
            }
            const PageLine& centre = std::get<PageLine>(page.items.at(2).shape);
            ASSERT_EQ(centre.pen.stroke, PageStroke::DashDot);
            const std::vector<const PageText*> texts = textsOf(page, PagePart::Drawing);
            ASSERT_FALSE(texts.empty());
            double bassColumn = 0;
            for (const PageText* t : texts) {
                EXPECT_EQ(t->size, c.size) << t->text;
                if (t->text.rfind("M ", 0) == 0) {
                    bassColumn = t->width + 1;  // the saddle's is the widest
                }
            }
            const int columns = c.staggered ? 2 : 1;
            if (bassColumn > 0) {
                EXPECT_EQ(mm(centre.from.x), mm(paperOf(PaperSize::A4).width / 2 +
                                                columns * (trebleColumn - bassColumn) / 2));
            }
            for (const PageText* t : texts) {
                const auto fret =
                    std::find_if(g.frets.begin(), g.frets.end(), [&](const FretMark& f) {
                        return t->align == TextAlign::Right ? f.trebleSideText == t->text
                                                            : f.positionText == t->text;
                    });
                if (fret == g.frets.end()) {
                    EXPECT_EQ(t->text.rfind("M ", 0), 0u) << t->text;
                    EXPECT_EQ(mm(t->anchor), mm(centre.from.x + half + 1.5));
                    continue;
                }
                const bool out = fret->labelPlace == LabelPlace::Staggered;
                staggered += out;
                if (t->align == TextAlign::Right) {
                    EXPECT_EQ(mm(t->anchor), mm(centre.from.x - half - 2 - out * trebleColumn))
                        << t->text;
                } else if (bassColumn > 0) {
                    EXPECT_EQ(mm(t->anchor), mm(centre.from.x + half + 1.5 + out * bassColumn))
                        << t->text;
                }
            }
        }
        EXPECT_EQ(staggered > 0, c.staggered);
    }
}

// The ruler's labels: every 10 mm, every inch.
TEST(TemplateSvgPages, TheRulersLabelsCountTheirUnits) {
    const PageModel model = PageModel::forPaper(
        buildTemplate(calculate("647.7", "1.05946", 21).calculation, {}), PaperSize::A4);
    std::vector<std::string> labels;
    for (const PageText* t : textsOf(model.page(0), PagePart::Ruler)) {
        if (t->size == 2.0) {
            labels.push_back(t->text);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80",
                                                "90", "100", "мм", "0", "1", "2", "3", "4", "in"}));
}

// A fanned board's table: each column as wide as its widest text and the
// 4 mm gap, each distance's heading centred over its pair of columns, and
// the fitted page as tall as the two heading rows and every fret's row.
TEST(TemplateSvgPages, AFannedTablesColumnsAndHeadingRows) {
    TemplateSettings settings;
    settings.trebleScale = "110";
    const TemplateGeometry g = buildTemplate(calculate("100", "1.05946", 50).calculation, settings);
    ASSERT_TRUE(g.fanned);
    const PageModel model = PageModel::fitted(g);
    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(mm(model.sheet().height), mm(10 + 7 + static_cast<double>(g.titleLines.size()) * 4.5 +
                                           2 + (2 + 50) * 4.2 + 28 + 10));
    const std::vector<const PageText*> texts = textsOf(model.page(0), PagePart::Table);
    const std::vector<std::string> columns{"Лад",        "1-я струна", "6-я струна", "1-я струна",
                                           "6-я струна", "1-я струна", "6-я струна"};
    std::vector<double> right;
    std::vector<const PageText*> pairs;
    const PageText* firstColumn = nullptr;
    for (const PageText* t : texts) {
        if (t->align == TextAlign::Centre) {
            pairs.push_back(t);
        } else if (t->align == TextAlign::Right && right.size() < columns.size()) {
            EXPECT_EQ(t->text, columns[right.size()]);
            firstColumn = firstColumn ? firstColumn : t;
            right.push_back(t->anchor);
        }
    }
    ASSERT_EQ(right.size(), columns.size());
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0]->text, "От порожка, мм");
    EXPECT_EQ(pairs[1]->text, "От предыдущего, мм");
    EXPECT_EQ(pairs[2]->text, "До седла, мм");
    for (size_t c = 1; c < columns.size(); ++c) {
        // Each column's heading is its widest text.
        EXPECT_EQ(mm(right[c] - right[c - 1]), mm(font_metrics::textWidth(columns[c], 2.8) + 4))
            << c;
    }
    for (size_t k = 0; k < pairs.size(); ++k) {
        EXPECT_EQ(mm(pairs[k]->anchor), mm((right[2 * k] + 4 + right[2 * k + 2]) / 2)) << k;
        // The second heading row's middle 4.2 mm below the first's.
        EXPECT_EQ(mm(pairs[k]->baseline + 4.2), mm(firstColumn->baseline)) << k;
    }
}

// The model is laid out without Qt or fonts, and refuses as the printed pages do.
TEST(TemplateSvgPages, TheModelRefusesAsThePrintedPagesDo) {
    const auto run = calculate("647.7", "1.05946", 21);
    const TemplateGeometry g = buildTemplate(run.calculation, {});
    try {
        PageModel(g, PageSheet{105, 148, 3, 3, 3, 3});
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_EQ(e.message(),
                  "The printable area of the page, 99.0 × 142.0 mm, is too small for the template");
    }
}

}  // namespace
}  // namespace grifograf
