// The full-size template for any calculation texts and any strings, treble
// scale and perpendicular fret: it is drawn, every writer and the printed
// pages taking it, or refused with a message; a drawing has its frets on the
// board from edge to edge, in order, the perpendicular one square.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "csv_file.h"
#include "dxf_file.h"
#include "exceptions.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "number_text.h"
#include "page_model.h"
#include "svg_file.h"
#include "svg_pages.h"

namespace {

// Copies eight raw bytes into a double, so any bit pattern, including NaN, infinities and negative
// values, reaches the string counts of the template settings.
double lengthFrom(const uint8_t* bytes) {
    double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool finite(const grifograf::Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grifograf;
    // Four control bytes (fret count, string count, perpendicular fret, option bits) followed by
    // the two doubles; the calculation texts start after them.
    constexpr size_t Head = 4 + 2 * sizeof(double);
    if (size < Head) {
        return 0;
    }
    const int frets = 2 + data[0] % 49;
    const int strings = 4 + data[1] % 3;
    TemplateSettings settings;
    // Gives -1 to 51: byte 0 gives -1, byte 1 gives 0 (the nut), byte 2 gives 1 (the first fret).
    settings.perpendicularFret = data[2] % 53 - 1;
    if (data[3] & 1) {
        settings.nutStrings = lengthFrom(data + 4);
    }
    if (data[3] & 2) {
        settings.saddleStrings = lengthFrom(data + 4 + sizeof(double));
    }
    settings.slotWidth = (data[3] & 4) ? 0.5 : 0;
    settings.units = (data[3] & 8) ? LengthUnit::Inches : LengthUnit::Millimetres;
    settings.paper = (data[3] & 16) ? PaperSize::Fit : PaperSize::A4;
    std::vector<std::string> texts(1);
    for (size_t i = Head; i < size; ++i) {
        // Only the first two NUL bytes split the input, so there are at most three texts; any
        // later NUL stays inside the third text, the treble scale.
        if (data[i] == 0 && texts.size() < 3) {
            texts.emplace_back();
        } else {
            texts.back() += static_cast<char>(data[i]);
        }
    }
    texts.resize(3);
    settings.trebleScale = texts[2];
    const CalculationInputs inputs{texts[0], texts[1], IntToStr(frets), IntToStr(strings)};
    GridCells grid(2, 5);
    FretSpacing spacing{};
    FretCalcResult result;
    // A failed calculation ends the run quietly, so only templates built from completed
    // calculations are checked.
    try {
        result = CalcFretTable(inputs, ",", grid, spacing);
    } catch (const Exception&) {
        return 0;
    }
    try {
        const TemplateGeometry g =
            buildTemplate(completedCalculation(result, inputs, ","), settings);
        if (g.frets.size() != static_cast<size_t>(frets) ||
            g.strings.size() != static_cast<size_t>(strings) || !finite(g.nut.from) ||
            !finite(g.nut.to) || !(g.length() <= MaxTemplateExtent)) {
            std::abort();
        }
        // The line that must be vertical: the nut for 0, otherwise the fret with that number,
        // stored at index number minus one.
        const Line* square =
            settings.perpendicularFret == 0
                ? &g.nut
                : &g.frets[static_cast<size_t>(settings.perpendicularFret - 1)].line;
        if (square->from.x != square->to.x) {
            std::abort();
        }
        for (size_t i = 0; i < g.frets.size(); ++i) {
            const Line& line = g.frets[i].line;
            // Each fret must cross the board's centre line, starting below y = 0 and ending above
            // it, with neither end at a negative x; from the second fret on, both ends lie
            // strictly to the right of the previous fret's ends.
            if (!finite(line.from) || !finite(line.to) || !(line.from.y < 0) || !(line.to.y > 0) ||
                line.from.x < 0 || line.to.x < 0) {
                std::abort();
            }
            if (i > 0 && (!(line.from.x > g.frets[i - 1].line.from.x) ||
                          !(line.to.x > g.frets[i - 1].line.to.x))) {
                std::abort();
            }
        }
        // The writers run only to prove they accept the geometry; any exception other than the two
        // caught below escapes and fails the run.
        templateCsv(g);
        templateSvg(g);
        templateDxf(g);
        // Fixed paper may refuse a template too large for it, and that refusal is no failure.
        try {
            templateSvgPages(PageModel::forPaper(g, settings.paper));
        } catch (const ETemplateError&) {
        }
    } catch (const ETemplateError& e) {
        // A refused template must explain itself: an empty message aborts.
        if (e.message().empty()) {
            std::abort();
        }
    } catch (const EOutOfResources&) {
    }
    return 0;
}
