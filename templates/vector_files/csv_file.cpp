#include "csv_file.h"

#include <string>
#include <utility>

#include "save_file.h"

namespace grifograf {

namespace {

template <typename Value>
std::string stringMarksTable(const TemplateGeometry& g, const std::string& suffix,
                             const Value& value) {
    const bool saddle = !g.saddleMarks.empty();
    const bool nut = !g.nutMarks.empty();
    if (!saddle && !nut) {
        return {};
    }
    std::string csv = "\r\nstring";
    if (saddle) {
        csv += ",saddle_setback" + suffix;
    }
    if (nut) {
        csv += ",nut_offset" + suffix;
    }
    csv += "\r\n";
    for (size_t s = 0; s < g.strings.size(); ++s) {
        csv += std::to_string(s + 1);
        if (saddle) {
            csv += "," + value(g.saddleMarks[s].offset);
        }
        if (nut) {
            csv += "," + value(g.nutMarks[s].offset);
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace

// One row per fret: its distance from the nut, from the previous fret (the
// nut for fret 1) and to the saddle. A fanned board has each twice, the
// treble side's (the first string's) before the bass side's. With saddle
// setbacks each side's distance to its compensated saddle point follows
// (both sides, on a square board too: the outer strings' setbacks differ);
// with a short string, how many strings each fret crosses. Marks that give a
// value for each string are listed after a blank line, a row per string.
std::string templateCsv(const TemplateGeometry& geometry) {
    const LengthUnit units = geometry.settings.units;
    const std::string suffix = "_" + std::string(unitOf(units).name);
    const auto value = [units](double millimetres) { return fileLength(millimetres, units); };
    std::string csv = "fret";
    for (const char* column : {"from_nut", "from_previous", "to_saddle"}) {
        if (geometry.fanned) {
            csv += "," + std::string(column) + "_treble" + suffix + "," + column + "_bass" + suffix;
        } else {
            csv += "," + std::string(column) + suffix;
        }
    }
    const bool setbacks = !geometry.saddleMarks.empty();
    if (setbacks) {
        csv += ",to_compensated_saddle_treble" + suffix + ",to_compensated_saddle_bass" + suffix;
    }
    if (geometry.peg) {
        csv += ",strings_crossed";
    }
    csv += "\r\n";
    for (const PositionRow& row : positionRows(geometry)) {
        csv += std::to_string(row.fret);
        for (const auto& [treble, bass] : {std::pair{row.trebleFromNut, row.fromNut},
                                           {row.trebleFromPrevious, row.fromPrevious},
                                           {row.trebleToSaddle, row.toSaddle}}) {
            if (geometry.fanned) {
                csv += "," + value(treble);
            }
            csv += "," + value(bass);
        }
        if (setbacks) {
            csv +=
                "," + value(row.trebleToCompensatedSaddle) + "," + value(row.toCompensatedSaddle);
        }
        if (geometry.peg) {
            csv += "," + std::to_string(row.stringsCrossed);
        }
        csv += "\r\n";
    }
    csv += stringMarksTable(geometry, suffix, value);
    return csv;
}

void saveTemplateCsv(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templateCsv(geometry));
}

}  // namespace grifograf
