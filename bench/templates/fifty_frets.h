#pragma once
// The template the page benchmarks lay out: the default scale and K with 50
// frets, on a given paper.

#include "fret_table.h"
#include "grid_cells.h"
#include "template_geometry.h"

namespace grifograf {

inline TemplateGeometry fiftyFretTemplate(PaperSize paper) {
    GridCells table(TableColumns, InitialTableRows);
    FretSpacing spacing{};
    const CalculationInputs inputs{"647.7", "1.05946", "50", "6"};
    const FretCalcResult result = CalcFretTable(inputs, ".", table, spacing);
    TemplateSettings settings;
    settings.paper = paper;
    return buildTemplate(completedCalculation(result, inputs, "."), settings);
}

}  // namespace grifograf
