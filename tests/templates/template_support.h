#pragma once
// A calculation run as the window runs it, kept with what the table showed.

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

}  // namespace grifograf::testing
