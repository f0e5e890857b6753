// The template's CSV, SVG and DXF for 24 and 50 frets, each made in memory
// (their bytes per second side by side, and the growth from 24 to 50 frets
// between two rows of one writer), and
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

CompletedCalculation withFrets(int frets) {
    GridCells table(TableColumns, InitialTableRows);
    FretSpacing spacing{};
    const CalculationInputs inputs{"647.7", "1.05946", std::to_string(frets), "6"};
    const FretCalcResult result = CalcFretTable(inputs, ".", table, spacing);
    return completedCalculation(result, inputs, ".");
}

CompletedCalculation fiftyFrets() {
    return withFrets(50);
}

TemplateGeometry templateWithFrets(int frets) {
    TemplateSettings settings;
    settings.slotWidth = 0.5;
    return buildTemplate(withFrets(frets), settings);
}

TemplateGeometry fiftyFretTemplate() {
    return templateWithFrets(50);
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
    const TemplateGeometry geometry = templateWithFrets(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = Write(geometry);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Write<templateCsv>)
    ->Name("BM_TemplateCsv")
    ->Arg(24)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write<templateSvg>)
    ->Name("BM_TemplateSvg")
    ->Arg(24)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write<templateDxf>)
    ->Name("BM_TemplateDxf")
    ->Arg(24)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);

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
