#include "csv_file.h"

#include <string>
#include <utility>

#include "save_file.h"

namespace grifograf {

// One row per fret: its distance from the nut, from the previous fret (the
// nut for fret 1) and to the saddle. A fanned board has each twice, the
// treble side's (the first string's) before the bass side's.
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
        csv += "\r\n";
    }
    return csv;
}

void saveTemplateCsv(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templateCsv(geometry));
}

}  // namespace grifograf
