#pragma once
// A calculation run as the window runs it, kept with what the table showed.

#include <cmath>
#include <string>
#include <vector>

#include "fret_table.h"
#include "grid_cells.h"
#include "template_geometry.h"

namespace grifograf::testing {

struct CalculatedTemplate {
    CompletedCalculation calculation;
    std::vector<float> tablePositions;  // as the calculation told the table
};

inline CalculatedTemplate calculate(const std::string& M, const std::string& K, int frets,
                                    int strings = 6) {
    struct Table : GridCells {
        Table() : GridCells(TableColumns, InitialTableRows) {}
        std::vector<float> positions;
        void fretComputed(int32_t, float, float position) override {
            positions.push_back(position);
        }
    } table;
    FretSpacing spacing{};
    const CalculationInputs inputs{M, K, std::to_string(frets), std::to_string(strings)};
    const FretCalcResult result = CalcFretTable(inputs, ".", table, spacing);
    return {completedCalculation(result, inputs, "."), table.positions};
}

// A fanned board: 24 frets at K = 1.05946, 686 mm on the bass side (the last
// string's), 648 mm on the treble side, fret 8 square to the centre line.
inline TemplateGeometry fannedBoard(TemplateSettings settings = {}) {
    settings.trebleScale = "648";
    settings.perpendicularFret = 8;
    return buildTemplate(calculate("686", "1.05946", 24).calculation, settings);
}

// The distance from p to the line through a and b, mm.
inline double offLine(const Point& p, const Point& a, const Point& b) {
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) /
           std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace grifograf::testing
