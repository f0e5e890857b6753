// The printed pages as SVG documents, read back by Qt's XML reader: one
// document per page, each as large as its paper in mm, the calibration
// ruler's ticks at their exact millimetres.

#include "svg_pages.h"

#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>
#include <map>
#include <vector>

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
            page.elements.push_back({name, attributes, groups.empty() ? QString() : groups.back()});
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
