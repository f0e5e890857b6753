// Measures a template printed elsewhere, the browser page's print to PDF,
// as the template's own PDF is measured (pdf_reading.h): the pages the
// layout has, each the paper's size, the ruler on every page, every fret
// within 0.2 mm (a fanned board's near both ends). Run by the page's tests,
// not by CTest:
//   GRIFOGRAF_PRINTED_PDF=file.pdf
//   GRIFOGRAF_PRINTED_BOARD='M;K;N;paper;units;nut width;end width;end margin;slot width
//                            [;strings[;treble scale;perpendicular fret]]'
//   template_print_check
// (the texts with "." as the decimal separator; 6 strings and a square board
// where the board leaves them out).

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "number_text.h"
#include "pdf_reading.h"
#include "template_pages.h"
#include "template_support.h"

namespace grifograf {
namespace {

std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, ';');) {
        result.push_back(field);
    }
    return result;
}

double length(const std::string& text) {
    return toDouble(StrToFloat(text, "."));
}

TEST(PrintedTemplate, HasTheLayoutsPagesAtFullSize) {
    const char* pdf = std::getenv("GRIFOGRAF_PRINTED_PDF");
    const char* board = std::getenv("GRIFOGRAF_PRINTED_BOARD");
    ASSERT_TRUE(pdf != nullptr && board != nullptr)
        << "GRIFOGRAF_PRINTED_PDF and _BOARD name the print";
    const std::vector<std::string> f = fields(board);
    ASSERT_TRUE(f.size() == 9 || f.size() == 10 || f.size() == 12) << board;
    TemplateSettings settings;
    const auto paper = paperFromName(f[3]);
    const auto units = unitsFromName(f[4]);
    ASSERT_TRUE(paper && units) << board;
    settings.paper = *paper;
    settings.units = *units;
    settings.nutWidth = length(f[5]);
    settings.endWidth = length(f[6]);
    settings.endMargin = length(f[7]);
    settings.slotWidth = length(f[8]);
    if (f.size() == 12) {
        settings.trebleScale = f[10];
        settings.perpendicularFret = std::stoi(f[11]);
    }
    const TemplateGeometry g = buildTemplate(
        testing::calculate(f[0], f[1], std::stoi(f[2]), f.size() > 9 ? std::stoi(f[9]) : 6)
            .calculation,
        settings);
    const TemplatePages layout = TemplatePages::forPaper(g, settings.paper);

    const QString file = QString::fromLocal8Bit(pdf);
    const auto pages = testing::pdfPages(file);
    ASSERT_EQ(pages.size(), static_cast<size_t>(layout.pageCount()));
    // A browser lays a CSS page size out in whole CSS pixels (1/96 in, 0.75
    // pt; Chromium) or whole points, rounded up (Firefox, which the page's
    // test names in GRIFOGRAF_PRINTED_PAGE_STEP); the drawing is placed from
    // the page's top-left corner, so what the measures below find does not
    // move with it.
    const char* step = std::getenv("GRIFOGRAF_PRINTED_PAGE_STEP");
    const double pageStep = step ? std::atof(step) : 72.0 / 96.0;
    for (const auto& page : pages) {
        EXPECT_NEAR(page.widthPoints, layout.sheet().width / 25.4 * 72, pageStep);
        EXPECT_NEAR(page.heightPoints, layout.sheet().height / 25.4 * 72, pageStep);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto images = testing::renderPages(file, dir.path());
    ASSERT_EQ(images.size(), static_cast<size_t>(layout.pageCount()));
    testing::expectRulerOnEveryPage(images);
    if (g.fanned) {
        std::vector<Line> lines{g.nut};
        for (const FretMark& fret : g.frets) {
            lines.push_back(fret.line);
        }
        lines.push_back(g.saddle);
        testing::expectLineEndsInPlace(lines, layout, images);
    } else {
        testing::expectFretsInPlace(g, layout, images, settings.paper == PaperSize::Fit);
    }
}

}  // namespace
}  // namespace grifograf
