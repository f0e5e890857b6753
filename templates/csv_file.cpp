/*
 * Turns a template's fret positions into CSV text and saves it. Each row is built from
 * positionRows and gives lengths in the chosen unit with its file decimals; lines end in CR LF.
 */
#include "save_file.h"
#include "template_files.h"

namespace grifograf {

std::string templateCsv(const TemplateGeometry& geometry) {
    const LengthUnit units = geometry.settings.units;
    // The header names the unit once, as a suffix on each length column, so the rows carry bare
    // numbers.
    const std::string suffix = "_" + std::string(unitOf(units).name);
    const auto value = [units](double millimetres) { return fileLength(millimetres, units); };
    std::string csv =
        "fret,from_nut" + suffix + ",from_previous" + suffix + ",to_saddle" + suffix + "\r\n";
    // One row per fret in fret order: its number, then its distance from the nut, from the
    // previous fret (the nut for fret 1) and to the saddle.
    for (const PositionRow& row : positionRows(geometry)) {
        csv += std::to_string(row.fret) + "," + value(row.fromNut) + "," + value(row.fromPrevious) +
               "," + value(row.toSaddle) + "\r\n";
    }
    return csv;
}

void saveTemplateCsv(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templateCsv(geometry));
}

}  // namespace grifograf
