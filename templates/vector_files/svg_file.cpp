// The template as SVG, in millimetres: the board runs down the page from the
// nut at the top, so on a square board a fret at distance d from the nut is
// the horizontal line y = d, and x runs across the board with the centre line
// on x = 0; on a fanned board the frets slant, each from its treble end (x <
// 0) to its bass end. The viewBox covers the whole drawing in mm and
// width/height name the same numbers in mm, so one user unit is one
// millimetre; no element carries a transform, and every coordinate is the
// geometry's own value to 0.0001 mm.
//
//   <svg>                 width, height in mm; viewBox in mm
//     <g id="board">      outline (closed polygon), centre, nut, saddle
//     <g id="strings">    string-1 (the treble string) … string-N: nut to saddle
//     <g id="frets">      fret-1 … fret-N: one line across the board each
//     <g id="slots">      slot-1 … slot-N, with a slot width only: rectangles,
//                         polygons on a fanned board
//     <g id="numbers">    number-N: left of each fret's treble end, the number
//                         (and on a fanned board that side's distance)
//     <g id="positions">  position-N: right of its bass end, the distance
//     <g id="title-block">

#include "svg_file.h"

#include <algorithm>
#include <string>

#include "save_file.h"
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
    double top = 0;    // the drawing's nearest point to the nut, or a label's top
    double left = 0;   // the leftmost text's start
    double right = 0;  // the rightmost text's estimated end
    double firstTitleBaseline = 0;
    double bottom = 0;
};

// How far out a staggered label stands on each side. Each step walks every
// fret, so it is taken once per file: taken per fret, the file would cost
// the square of the frets.
struct StaggerSteps {
    double number = 0;
    double position = 0;
};

StaggerSteps staggerSteps(const TemplateGeometry& g) {
    return {staggerStep(g, &FretMark::trebleSideText), staggerStep(g, &FretMark::positionText)};
}

// Where fret i's labels end, away from the board: the number's left, the
// position's right.
double numberX(const TemplateGeometry& g, const StaggerSteps& steps, size_t i) {
    return g.frets[i].line.from.y - LabelGap - labelShift(g.frets[i], steps.number);
}
double positionX(const TemplateGeometry& g, const StaggerSteps& steps, size_t i) {
    return g.frets[i].line.to.y + LabelGap + labelShift(g.frets[i], steps.position);
}

// A label's baseline sits 0.35 of its height below its fret's end, which
// centres its digits on the line; its descenders reach 0.3 of its height
// below the baseline.
constexpr double BaselineDrop = 0.35;
constexpr double Descent = 0.3;

PageLayout pageLayout(const TemplateGeometry& g, const StaggerSteps& steps) {
    PageLayout layout;
    const double half = g.halfWidth();
    layout.left = -half;
    layout.right = half;
    // The drawing starts on y = 0; a slot or a label can reach past its end
    // or, on a fanned board, above it, and so can a fret's end where it
    // slants far.
    double end = g.length();
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const FretMark& fret = g.frets[i];
        layout.top = std::min({layout.top, fret.line.from.x, fret.line.to.x});
        if (fret.slot) {
            for (const Point& corner : *fret.slot) {
                layout.top = std::min(layout.top, corner.x);
                end = std::max(end, corner.x);
            }
        }
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const double height = labelHeight(g, i);
        layout.left = std::min(
            layout.left, numberX(g, steps, i) - estimatedTextWidth(fret.trebleSideText, height));
        layout.right = std::max(
            layout.right, positionX(g, steps, i) + estimatedTextWidth(fret.positionText, height));
        for (const double at : {fret.line.from.x, fret.line.to.x}) {
            layout.top = std::min(layout.top, at + (BaselineDrop - 1) * height);
            end = std::max(end, at + (BaselineDrop + Descent) * height);
        }
    }
    layout.firstTitleBaseline = end + TitleGap + TitleHeight;
    for (const std::string& line : g.titleLines) {
        layout.right = std::max(layout.right, layout.left + estimatedTextWidth(line, TitleHeight));
    }
    const auto lines = static_cast<double>(std::max<size_t>(g.titleLines.size(), 1));
    // Room below the last baseline for the descenders.
    layout.bottom =
        layout.firstTitleBaseline + (lines - 1) * TitleLineSpacing + Descent * TitleHeight;
    return layout;
}

// The outline, the centre line, the nut and the saddle.
void writeBoard(XmlText& xml, const TemplateGeometry& g) {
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
}

void writeStrings(XmlText& xml, const TemplateGeometry& g) {
    xml.start("g")
        .attribute("id", "strings")
        .attribute("stroke", "blue")
        .attribute("stroke-width", "0.1");
    for (size_t s = 0; s < g.strings.size(); ++s) {
        writeLine(xml, "string-", static_cast<int>(s + 1), g.strings[s]);
    }
    xml.end();
}

void writeFrets(XmlText& xml, const TemplateGeometry& g) {
    xml.start("g")
        .attribute("id", "frets")
        .attribute("stroke", "black")
        .attribute("stroke-width", "0.1");
    for (const FretMark& fret : g.frets) {
        writeLine(xml, "fret-", fret.fret, fret.line);
    }
    xml.end();
}

// The slots, where the settings give them a width: rectangles on a square
// board, parallelograms along the slanting frets of a fanned one.
void writeSlots(XmlText& xml, const TemplateGeometry& g) {
    if (std::none_of(g.frets.begin(), g.frets.end(),
                     [](const FretMark& fret) { return fret.slot.has_value(); })) {
        return;
    }
    xml.start("g")
        .attribute("id", "slots")
        .attribute("fill", "none")
        .attribute("stroke", "red")
        .attribute("stroke-width", "0.1");
    for (const FretMark& fret : g.frets) {
        if (!fret.slot) {
            continue;
        }
        const auto& r = *fret.slot;
        if (g.fanned) {
            xml.empty("polygon")
                .beginAttribute("id")
                .raw("slot-")
                .raw(std::to_string(fret.fret))
                .endAttribute()
                .beginAttribute("points");
            for (size_t k = 0; k < r.size(); ++k) {
                xml.raw(k == 0 ? "" : " ")
                    .number(r[k].y, Decimals)
                    .raw(",")
                    .number(r[k].x, Decimals);
            }
            xml.endAttribute();
            continue;
        }
        // Corners 0 and 2 are opposite: the nut side's -y and the far side's +y.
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

constexpr std::string_view FontFamily = "DejaVu Sans, sans-serif";

// The fret numbers beside the treble ends, then the distances beside the
// bass ends, each at its fret's own height.
void writeLabels(XmlText& xml, const TemplateGeometry& g, const StaggerSteps& steps) {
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
        writeText(xml, "number-", fret.fret, numberX(g, steps, i),
                  fret.line.from.x + BaselineDrop * size, fret.trebleSideText, size);
    }
    xml.end();
    xml.start("g").attribute("id", "positions").attribute("font-family", FontFamily);
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const FretMark& fret = g.frets[i];
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const double size = labelHeight(g, i);
        writeText(xml, "position-", fret.fret, positionX(g, steps, i),
                  fret.line.to.x + BaselineDrop * size, fret.positionText, size);
    }
    xml.end();
}

void writeTitleBlock(XmlText& xml, const TemplateGeometry& g, const PageLayout& layout) {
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
}

}  // namespace

std::string templateSvg(const TemplateGeometry& g) {
    const StaggerSteps steps = staggerSteps(g);
    const PageLayout layout = pageLayout(g, steps);
    const double minX = layout.left - Margin;
    const double minY = layout.top - Margin;
    std::string viewOrigin;
    XmlText::appendNumber(viewOrigin, minX, Decimals);
    viewOrigin += ' ';
    XmlText::appendNumber(viewOrigin, minY, Decimals);
    XmlText xml;
    startSvgInMillimetres(xml, viewOrigin, layout.right - layout.left + 2 * Margin,
                          layout.bottom - layout.top + 2 * Margin, Decimals);
    if (!g.titleLines.empty()) {
        xml.textElement("title", g.titleLines.front());
    }
    writeBoard(xml, g);
    writeStrings(xml, g);
    writeFrets(xml, g);
    writeSlots(xml, g);
    writeLabels(xml, g, steps);
    writeTitleBlock(xml, g, layout);
    return xml.finish();
}

void saveTemplateSvg(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templateSvg(geometry));
}

}  // namespace grifograf
