// The template's PDF for 50 frets on each paper, made in memory, and saved as
// the program saves, from a geometry built once; and all four template files
// saved together. The fonts load on the first PDF, before the timing starts.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <string>

#include "csv_file.h"
#include "dxf_file.h"
#include "fifty_frets.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "pdf_file.h"
#include "svg_file.h"

namespace grifograf {
namespace {

void BM_TemplatePdf(benchmark::State& state) {
    const TemplateGeometry g = fiftyFretTemplate(static_cast<PaperSize>(state.range(0)));
    benchmark::DoNotOptimize(templatePdf(g));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string pdf = templatePdf(g);
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(paperName(g.settings.paper)));
}
BENCHMARK(BM_TemplatePdf)
    ->Arg(static_cast<int>(PaperSize::A4))
    ->Arg(static_cast<int>(PaperSize::Letter))
    ->Arg(static_cast<int>(PaperSize::A3))
    ->Arg(static_cast<int>(PaperSize::Fit))
    ->Unit(benchmark::kMillisecond);

void BM_SaveTemplatePdf(benchmark::State& state) {
    const TemplateGeometry g = fiftyFretTemplate(PaperSize::A4);
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/t.pdf";
    saveTemplatePdf(file, g);
    for (auto _ : state) {
        saveTemplatePdf(file, g);
    }
}
BENCHMARK(BM_SaveTemplatePdf)->Unit(benchmark::kMillisecond);

// The goal for a template: all four files of 50 frets in one process, made
// and saved, well under 20 ms.
void BM_SaveAllFourTemplateFiles(benchmark::State& state) {
    const TemplateGeometry g = fiftyFretTemplate(PaperSize::A4);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    saveTemplatePdf(folder + "/t.pdf", g);
    for (auto _ : state) {
        saveTemplateCsv(folder + "/t.csv", g);
        saveTemplateSvg(folder + "/t.svg", g);
        saveTemplateDxf(folder + "/t.dxf", g);
        saveTemplatePdf(folder + "/t.pdf", g);
    }
}
BENCHMARK(BM_SaveAllFourTemplateFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grifograf

// The fonts need one application object for the whole program, on the
// offscreen platform; this main replaces the library's.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
