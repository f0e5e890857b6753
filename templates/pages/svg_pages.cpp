/*
 * Writes each page of a PageModel as an SVG document of its own. templateSvgPages runs
 * pageDocument over the model's pages in order. pageDocument opens an svg the size of the sheet,
 * adds the model's title and, on a tile page, a clip path of the drawing area. It then wraps each
 * run of items that share a part in a g named by partName. writeItem turns each item's shape into
 * one element, and stroke gives lines, polygons and circles their pen.
 */
#include "svg_pages.h"

#include <type_traits>
#include <variant>

#include "font_metrics.h"
#include "xml_text.h"

namespace grifograf {

namespace {

// Every length and coordinate is written to four decimals, that is to 0.0001 mm.
constexpr int Decimals = 4;

// Ruler falls out of the switch to the return below it, so every path of the function returns a
// name.
std::string_view partName(PagePart part) {
    switch (part) {
        case PagePart::Header:
            return "header";
        case PagePart::Drawing:
            return "drawing";
        case PagePart::Marks:
            return "marks";
        case PagePart::Table:
            return "table";
        case PagePart::Ruler:
            break;
    }
    return "ruler";
}

// A grey of zero is written as the keyword black; any other grey repeats the same value in all
// three channels, e.g. grey 128 gives rgb(128,128,128).
void stroke(XmlText& xml, const PagePen& pen) {
    if (pen.grey == 0) {
        xml.attribute("stroke", "black");
    } else {
        xml.beginAttribute("stroke").raw("rgb(");
        for (int i = 0; i < 3; ++i) {
            xml.raw(i > 0 ? "," : "").raw(std::to_string(pen.grey));
        }
        xml.raw(")").endAttribute();
    }
    xml.attribute("stroke-width", pen.width, Decimals);
    // Dashes and gaps in pen widths, as the printed pages have them.
    if (pen.stroke != PageStroke::Solid) {
        const double w = pen.width;
        // A dash of 4 pen widths and a gap of 2, e.g. a 0.2 mm pen gives "0.8 0.4"; DashDot adds a
        // dot of one width and a second gap, giving "0.8 0.4 0.2 0.4".
        xml.beginAttribute("stroke-dasharray")
            .number(4 * w, Decimals)
            .raw(" ")
            .number(2 * w, Decimals);
        if (pen.stroke == PageStroke::DashDot) {
            xml.raw(" ").number(w, Decimals).raw(" ").number(2 * w, Decimals);
        }
        xml.endAttribute();
    }
}

// The shape's variant alternative is chosen at compile time; the last else takes PageText, the one
// alternative left.
void writeItem(XmlText& xml, const PageItem& item) {
    std::visit(
        [&](const auto& shape) {
            using Shape = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Shape, PageLine>) {
                xml.empty("line")
                    .attribute("x1", shape.from.x, Decimals)
                    .attribute("y1", shape.from.y, Decimals)
                    .attribute("x2", shape.to.x, Decimals)
                    .attribute("y2", shape.to.y, Decimals);
                stroke(xml, shape.pen);
            } else if constexpr (std::is_same_v<Shape, PagePolygon>) {
                // Points go out as space-separated x,y pairs; an SVG polygon closes itself, and
                // fill none keeps it unfilled as the model's polygons are.
                xml.empty("polygon").beginAttribute("points");
                for (size_t i = 0; i < shape.points.size(); ++i) {
                    xml.raw(i == 0 ? "" : " ")
                        .number(shape.points[i].x, Decimals)
                        .raw(",")
                        .number(shape.points[i].y, Decimals);
                }
                xml.endAttribute().attribute("fill", "none");
                stroke(xml, shape.pen);
            } else if constexpr (std::is_same_v<Shape, PageCircle>) {
                xml.empty("circle")
                    .attribute("cx", shape.centre.x, Decimals)
                    .attribute("cy", shape.centre.y, Decimals)
                    .attribute("r", shape.radius, Decimals)
                    .attribute("fill", "none");
                stroke(xml, shape.pen);
            } else if constexpr (std::is_same_v<Shape, PageBar>) {
                xml.empty("rect")
                    .attribute("x", shape.rect.left, Decimals)
                    .attribute("y", shape.rect.top, Decimals)
                    .attribute("width", shape.rect.width, Decimals)
                    .attribute("height", shape.rect.height, Decimals)
                    .attribute("fill", "black");
            } else {
                // The text stands at its anchor, not its left end, and text-anchor aligns it as
                // the model did; Left needs no attribute because start is SVG's default.
                xml.start("text")
                    .attribute("x", shape.anchor, Decimals)
                    .attribute("y", shape.baseline, Decimals)
                    .attribute("font-size", shape.size, Decimals);
                if (shape.align != TextAlign::Left) {
                    xml.attribute("text-anchor",
                                  shape.align == TextAlign::Centre ? "middle" : "end");
                }
                xml.characters(shape.text).end();
            }
        },
        item.shape);
}

std::string pageDocument(const PageModel& model, const ModelPage& page) {
    const PageSheet& sheet = model.sheet();
    XmlText xml;
    // The viewBox starts at 0 0 and spans the sheet, so the items' mm from the paper's top-left
    // corner are used unchanged.
    startSvgInMillimetres(xml, "0 0", sheet.width, sheet.height, Decimals)
        .attribute("font-family", std::string(font_metrics::Family) + ", sans-serif");
    xml.textElement("title", model.title());
    // Only a tile's page has a row of 0 or more and a drawing area, so only it gets the clip path.
    const bool tile = page.row >= 0;
    if (tile) {
        const PageRect& a = page.drawingArea;
        xml.start("defs").start("clipPath").attribute("id", "drawing-area");
        xml.empty("rect")
            .attribute("x", a.left, Decimals)
            .attribute("y", a.top, Decimals)
            .attribute("width", a.width, Decimals)
            .attribute("height", a.height, Decimals);
        xml.end().end();
    }
    // Items come in painting order, and a new g is opened each time an item's part differs from
    // the one before it.
    bool open = false;
    PagePart part = PagePart::Header;
    for (const PageItem& item : page.items) {
        if (!open || item.part != part) {
            if (open) {
                xml.end();
            }
            part = item.part;
            xml.start("g").attribute("id", partName(part));
            if (part == PagePart::Drawing || part == PagePart::Marks) {
                xml.attribute("clip-path", "url(#drawing-area)");
            }
            open = true;
        }
        writeItem(xml, item);
    }
    return xml.finish();
}

}  // namespace

// One document per page in the model's order, with room reserved for all of them first.
std::vector<std::string> templateSvgPages(const PageModel& model) {
    std::vector<std::string> documents;
    documents.reserve(model.pages().size());
    for (const ModelPage& page : model.pages()) {
        documents.push_back(pageDocument(model, page));
    }
    return documents;
}

}  // namespace grifograf
