// The template as SVG, in millimetres: the board runs down the page from the
// nut at the top, so a fret at distance d from the nut is the horizontal line
// y = d, and x runs across the board with the centre line on x = 0. The
// viewBox is the drawing's extent in mm and width/height name the same
// numbers in mm, so one user unit is one millimetre; no element carries a
// transform, and every coordinate is the geometry's own value to 0.0001 mm.
//
//   <svg>                 width, height in mm; viewBox in mm
//     <g id="board">      outline (closed polygon), centre, nut, saddle
//     <g id="frets">      fret-1 … fret-N: one line across the board each
//     <g id="slots">      slot-1 … slot-N: rectangles, with a slot width only
//     <g id="numbers">, <g id="positions">   number-N, position-N: the labels
//     <g id="title-block">

#include <algorithm>
#include <string>

#include "save_file.h"
#include "template_files.h"
#include "vector_layout.h"
#include "xml_text.h"

namespace grifograf {

namespace {

using namespace vector_layout;

// Lengths and coordinates in the file: mm, 4 decimals, "." whatever the locale.
constexpr int Decimals = 4;

// The geometry's point (x along the board, y across) on the page: x across,
// y down.
void writeLine(XmlText& xml, std::string_view id, int number, const Line& line) {
    xml.empty("line").beginAttribute("id").raw(id);
    if (number > 0) {
        xml.raw(std::to_string(number));
    }
    xml.endAttribute()
        .attribute("x1", line.from.y, Decimals)
        .attribute("y1", line.from.x, Decimals)
        .attribute("x2", line.to.y, Decimals)
        .attribute("y2", line.to.x, Decimals);
}

// A text of the group's font; at its own size where it has one.
void writeText(XmlText& xml, std::string_view id, int number, double x, double y,
               const std::string& text, double size = 0) {
    xml.start("text");
    if (!id.empty()) {
        xml.beginAttribute("id").raw(id).raw(std::to_string(number)).endAttribute();
    }
    xml.attribute("x", x, Decimals).attribute("y", y, Decimals);
    if (size > 0) {
        xml.attribute("font-size", size, Decimals);
    }
    xml.characters(text).end();
}

// What lies where on the page, in mm.
struct PageLayout {
    double left = 0;   // the leftmost text's start
    double right = 0;  // the rightmost text's estimated end
    double firstTitleBaseline = 0;
    double bottom = 0;
};

// Where fret i's labels end, away from the board: the number's left, the
// position's right.
double numberX(const TemplateGeometry& g, size_t i) {
    return -g.frets[i].width / 2 - LabelGap -
           labelShift(g.frets[i], staggerStep(g, &FretMark::numberText));
}
double positionX(const TemplateGeometry& g, size_t i) {
    return g.frets[i].width / 2 + LabelGap +
           labelShift(g.frets[i], staggerStep(g, &FretMark::positionText));
}

PageLayout pageLayout(const TemplateGeometry& g) {
    PageLayout layout;
    const double half = g.halfWidth();
    layout.left = -half;
    layout.right = half;
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const FretMark& fret = g.frets[i];
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const double height = labelHeight(g, i);
        layout.left =
            std::min(layout.left, numberX(g, i) - estimatedTextWidth(fret.numberText, height));
        layout.right =
            std::max(layout.right, positionX(g, i) + estimatedTextWidth(fret.positionText, height));
    }
    layout.firstTitleBaseline = g.length() + TitleGap + TitleHeight;
    for (const std::string& line : g.titleLines) {
        layout.right = std::max(layout.right, layout.left + estimatedTextWidth(line, TitleHeight));
    }
    const auto lines = static_cast<double>(std::max<size_t>(g.titleLines.size(), 1));
    // Room below the last baseline for the descenders.
    layout.bottom = layout.firstTitleBaseline + (lines - 1) * TitleLineSpacing + 0.3 * TitleHeight;
    return layout;
}

}  // namespace

std::string templateSvg(const TemplateGeometry& g) {
    const PageLayout layout = pageLayout(g);
    const double minX = layout.left - Margin;
    const double minY = -Margin;
    std::string viewOrigin;
    XmlText::appendNumber(viewOrigin, minX, Decimals);
    viewOrigin += ' ';
    XmlText::appendNumber(viewOrigin, minY, Decimals);
    XmlText xml;
    startSvgInMillimetres(xml, viewOrigin, layout.right - layout.left + 2 * Margin,
                          layout.bottom + 2 * Margin, Decimals);
    if (!g.titleLines.empty()) {
        xml.textElement("title", g.titleLines.front());
    }

    xml.start("g")
        .attribute("id", "board")
        .attribute("fill", "none")
        .attribute("stroke", "black")
        .attribute("stroke-width", "0.2");
    xml.empty("polygon").attribute("id", "outline").beginAttribute("points");
    for (size_t i = 0; i < g.outline.size(); ++i) {
        xml.raw(i == 0 ? "" : " ")
            .number(g.outline[i].y, Decimals)
            .raw(",")
            .number(g.outline[i].x, Decimals);
    }
    xml.endAttribute();
    writeLine(xml, "centre", 0, g.centre);
    xml.attribute("stroke-width", "0.1").attribute("stroke-dasharray", "4 1 1 1");
    writeLine(xml, "nut", 0, g.nut);
    writeLine(xml, "saddle", 0, g.saddle);
    xml.end();

    xml.start("g")
        .attribute("id", "frets")
        .attribute("stroke", "black")
        .attribute("stroke-width", "0.1");
    for (const FretMark& fret : g.frets) {
        writeLine(xml, "fret-", fret.fret, fret.line);
    }
    xml.end();

    if (std::any_of(g.frets.begin(), g.frets.end(),
                    [](const FretMark& fret) { return fret.slot.has_value(); })) {
        xml.start("g")
            .attribute("id", "slots")
            .attribute("fill", "none")
            .attribute("stroke", "red")
            .attribute("stroke-width", "0.1");
        for (const FretMark& fret : g.frets) {
            if (!fret.slot) {
                continue;
            }
            // Corners 0 and 2 are opposite: the nut side's -y and the far side's +y.
            const auto& r = *fret.slot;
            xml.empty("rect")
                .beginAttribute("id")
                .raw("slot-")
                .raw(std::to_string(fret.fret))
                .endAttribute()
                .attribute("x", r[0].y, Decimals)
                .attribute("y", r[0].x, Decimals)
                .attribute("width", r[2].y - r[0].y, Decimals)
                .attribute("height", r[2].x - r[0].x, Decimals);
        }
        xml.end();
    }

    // A label's baseline sits 0.35 of its height below the fret, which
    // centres its digits on the line.
    constexpr std::string_view FontFamily = "DejaVu Sans, sans-serif";
    xml.start("g")
        .attribute("id", "numbers")
        .attribute("font-family", FontFamily)
        .attribute("text-anchor", "end");
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const FretMark& fret = g.frets[i];
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const double size = labelHeight(g, i);
        writeText(xml, "number-", fret.fret, numberX(g, i), fret.position + 0.35 * size,
                  fret.numberText, size);
    }
    xml.end();
    xml.start("g").attribute("id", "positions").attribute("font-family", FontFamily);
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const FretMark& fret = g.frets[i];
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const double size = labelHeight(g, i);
        writeText(xml, "position-", fret.fret, positionX(g, i), fret.position + 0.35 * size,
                  fret.positionText, size);
    }
    xml.end();

    xml.start("g")
        .attribute("id", "title-block")
        .attribute("font-family", FontFamily)
        .attribute("font-size", TitleHeight, Decimals);
    double baseline = layout.firstTitleBaseline;
    for (const std::string& line : g.titleLines) {
        writeText(xml, {}, 0, layout.left, baseline, line);
        baseline += TitleLineSpacing;
    }
    xml.end();
    return xml.finish();
}

void saveTemplateSvg(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templateSvg(geometry));
}

}  // namespace grifograf
