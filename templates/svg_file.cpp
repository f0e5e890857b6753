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

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <algorithm>

#include "save_file.h"
#include "template_files.h"
#include "vector_layout.h"

namespace grifograf {

namespace {

using namespace vector_layout;

// A length or coordinate in the file: mm, 4 decimals, "." whatever the locale.
QString mm(double value) {
    return QString::fromStdString(fixedText(value, 4));
}

QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The geometry's point (x along the board, y across) on the page.
struct PagePoint {
    QString x;
    QString y;
};
PagePoint onPage(const Point& p) {
    return {mm(p.y), mm(p.x)};
}

void writeLine(QXmlStreamWriter& xml, const QString& id, const Line& line) {
    const PagePoint from = onPage(line.from);
    const PagePoint to = onPage(line.to);
    xml.writeEmptyElement("line");
    xml.writeAttribute("id", id);
    xml.writeAttribute("x1", from.x);
    xml.writeAttribute("y1", from.y);
    xml.writeAttribute("x2", to.x);
    xml.writeAttribute("y2", to.y);
}

// A text of the group's font; at its own size where it has one.
void writeText(QXmlStreamWriter& xml, const QString& id, double x, double y,
               const std::string& text, double size = 0) {
    xml.writeStartElement("text");
    if (!id.isEmpty()) {
        xml.writeAttribute("id", id);
    }
    xml.writeAttribute("x", mm(x));
    xml.writeAttribute("y", mm(y));
    if (size > 0) {
        xml.writeAttribute("font-size", mm(size));
    }
    xml.writeCharacters(utf8(text));
    xml.writeEndElement();
}

void startGroup(QXmlStreamWriter& xml, const QString& id) {
    xml.writeStartElement("g");
    xml.writeAttribute("id", id);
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
        layout.left = std::min(layout.left, numberX(g, i) - textWidth(fret.numberText, height));
        layout.right =
            std::max(layout.right, positionX(g, i) + textWidth(fret.positionText, height));
    }
    layout.firstTitleBaseline = g.length() + TitleGap + TitleHeight;
    for (const std::string& line : g.titleLines) {
        layout.right = std::max(layout.right, layout.left + textWidth(line, TitleHeight));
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
    // One text for each number, so that width/height and the viewBox agree to
    // the last digit written.
    const QString width = mm(layout.right - layout.left + 2 * Margin);
    const QString height = mm(layout.bottom + 2 * Margin);

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement("svg");
    xml.writeDefaultNamespace("http://www.w3.org/2000/svg");
    xml.writeAttribute("version", "1.1");
    xml.writeAttribute("width", width + "mm");
    xml.writeAttribute("height", height + "mm");
    xml.writeAttribute("viewBox", mm(minX) + " " + mm(minY) + " " + width + " " + height);
    if (!g.titleLines.empty()) {
        xml.writeTextElement("title", utf8(g.titleLines.front()));
    }

    startGroup(xml, "board");
    xml.writeAttribute("fill", "none");
    xml.writeAttribute("stroke", "black");
    xml.writeAttribute("stroke-width", "0.2");
    {
        QString points;
        for (const Point& corner : g.outline) {
            const PagePoint p = onPage(corner);
            points += (points.isEmpty() ? "" : " ") + p.x + "," + p.y;
        }
        xml.writeEmptyElement("polygon");
        xml.writeAttribute("id", "outline");
        xml.writeAttribute("points", points);
    }
    writeLine(xml, "centre", g.centre);
    xml.writeAttribute("stroke-width", "0.1");
    xml.writeAttribute("stroke-dasharray", "4 1 1 1");
    writeLine(xml, "nut", g.nut);
    writeLine(xml, "saddle", g.saddle);
    xml.writeEndElement();

    startGroup(xml, "frets");
    xml.writeAttribute("stroke", "black");
    xml.writeAttribute("stroke-width", "0.1");
    for (const FretMark& fret : g.frets) {
        writeLine(xml, "fret-" + QString::number(fret.fret), fret.line);
    }
    xml.writeEndElement();

    if (std::any_of(g.frets.begin(), g.frets.end(),
                    [](const FretMark& fret) { return fret.slot.has_value(); })) {
        startGroup(xml, "slots");
        xml.writeAttribute("fill", "none");
        xml.writeAttribute("stroke", "red");
        xml.writeAttribute("stroke-width", "0.1");
        for (const FretMark& fret : g.frets) {
            if (!fret.slot) {
                continue;
            }
            // Corners 0 and 2 are opposite: the nut side's -y and the far side's +y.
            const auto& r = *fret.slot;
            xml.writeEmptyElement("rect");
            xml.writeAttribute("id", "slot-" + QString::number(fret.fret));
            xml.writeAttribute("x", mm(r[0].y));
            xml.writeAttribute("y", mm(r[0].x));
            xml.writeAttribute("width", mm(r[2].y - r[0].y));
            xml.writeAttribute("height", mm(r[2].x - r[0].x));
        }
        xml.writeEndElement();
    }

    // A label's baseline sits 0.35 of its height below the fret, which
    // centres its digits on the line.
    const QString fontFamily = "DejaVu Sans, sans-serif";
    startGroup(xml, "numbers");
    xml.writeAttribute("font-family", fontFamily);
    xml.writeAttribute("text-anchor", "end");
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const FretMark& fret = g.frets[i];
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const double height = labelHeight(g, i);
        writeText(xml, "number-" + QString::number(fret.fret), numberX(g, i),
                  fret.position + 0.35 * height, fret.numberText, height);
    }
    xml.writeEndElement();
    startGroup(xml, "positions");
    xml.writeAttribute("font-family", fontFamily);
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const FretMark& fret = g.frets[i];
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const double height = labelHeight(g, i);
        writeText(xml, "position-" + QString::number(fret.fret), positionX(g, i),
                  fret.position + 0.35 * height, fret.positionText, height);
    }
    xml.writeEndElement();

    startGroup(xml, "title-block");
    xml.writeAttribute("font-family", fontFamily);
    xml.writeAttribute("font-size", mm(TitleHeight));
    double baseline = layout.firstTitleBaseline;
    for (const std::string& line : g.titleLines) {
        writeText(xml, {}, layout.left, baseline, line);
        baseline += TitleLineSpacing;
    }
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}

void saveTemplateSvg(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templateSvg(geometry));
}

}  // namespace grifograf
