// The printed template's pages for 50 frets without Qt: the page model laid
// out, and the SVG painter writing every page of a model laid out once, on
// A4 and on one fitted page.

#include <benchmark/benchmark.h>

#include <string>

#include "fifty_frets.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "svg_pages.h"

namespace grifograf {
namespace {

void BM_PageModel(benchmark::State& state) {
    const auto paper = static_cast<PaperSize>(state.range(0));
    const TemplateGeometry g = fiftyFretTemplate(paper);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PageModel::forPaper(g, paper).pageCount());
    }
    state.SetLabel(std::string(paperName(paper)));
}
BENCHMARK(BM_PageModel)
    ->Arg(static_cast<int>(PaperSize::A4))
    ->Arg(static_cast<int>(PaperSize::Fit))
    ->Unit(benchmark::kMicrosecond);

void BM_SvgPages(benchmark::State& state) {
    const auto paper = static_cast<PaperSize>(state.range(0));
    const PageModel model = PageModel::forPaper(fiftyFretTemplate(paper), paper);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::string> pages = templateSvgPages(model);
        bytes = 0;
        for (const std::string& page : pages) {
            bytes += page.size();
        }
        benchmark::DoNotOptimize(pages.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["pages"] = model.pageCount();
    state.SetLabel(std::string(paperName(paper)));
}
BENCHMARK(BM_SvgPages)
    ->Arg(static_cast<int>(PaperSize::A4))
    ->Arg(static_cast<int>(PaperSize::Fit))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grifograf
