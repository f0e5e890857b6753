// The template's CSV, SVG and DXF for 50 frets, each made in memory, and
// each saved as the program saves (to a temporary file beside the target,
// flushed to disk, renamed), from a geometry built once. Beside them: building
// the geometry itself from a completed calculation.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>

#include "csv_file.h"
#include "dxf_file.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "svg_file.h"

namespace grifograf {
namespace {

CompletedCalculation fiftyFrets() {
    GridCells table(TableColumns, InitialTableRows);
    FretSpacing spacing{};
    const CalculationInputs inputs{"647.7", "1.05946", "50", "6"};
    const FretCalcResult result = CalcFretTable(inputs, ".", table, spacing);
    return completedCalculation(result, inputs, ".");
}

TemplateGeometry fiftyFretTemplate() {
    TemplateSettings settings;
    settings.slotWidth = 0.5;
    return buildTemplate(fiftyFrets(), settings);
}

void BM_BuildTemplate(benchmark::State& state) {
    const CompletedCalculation calculation = fiftyFrets();
    TemplateSettings settings;
    settings.slotWidth = 0.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildTemplate(calculation, settings));
    }
}
BENCHMARK(BM_BuildTemplate)->Unit(benchmark::kMicrosecond);

template <std::string (*Write)(const TemplateGeometry&)>
void BM_Write(benchmark::State& state) {
    const TemplateGeometry geometry = fiftyFretTemplate();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = Write(geometry);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Write<templateCsv>)->Name("BM_TemplateCsv")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write<templateSvg>)->Name("BM_TemplateSvg")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write<templateDxf>)->Name("BM_TemplateDxf")->Unit(benchmark::kMicrosecond);

// The three files made and saved one after the other, as one batch command
// writing them would.
void BM_SaveCsvSvgDxf(benchmark::State& state) {
    const TemplateGeometry geometry = fiftyFretTemplate();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    for (auto _ : state) {
        saveTemplateCsv(folder + "/t.csv", geometry);
        saveTemplateSvg(folder + "/t.svg", geometry);
        saveTemplateDxf(folder + "/t.dxf", geometry);
    }
}
BENCHMARK(BM_SaveCsvSvgDxf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grifograf
