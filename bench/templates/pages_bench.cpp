// The printed template's pages for 50 frets: laid out (the page model, with
// the check for a font that the Qt painter makes), and painted by Qt onto a
// PDF from pages laid out once, on A4 and on one fitted page.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <string>

#include "fifty_frets.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "template_pages.h"

namespace grifograf {
namespace {

void BM_LayOutPages(benchmark::State& state) {
    const auto paper = static_cast<PaperSize>(state.range(0));
    const TemplateGeometry g = fiftyFretTemplate(paper);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TemplatePages::forPaper(g, paper).pageCount());
    }
    state.SetLabel(std::string(paperName(paper)));
}
BENCHMARK(BM_LayOutPages)
    ->Arg(static_cast<int>(PaperSize::A4))
    ->Arg(static_cast<int>(PaperSize::Fit))
    ->Unit(benchmark::kMicrosecond);

void BM_PaintPagesToPdf(benchmark::State& state) {
    const auto paper = static_cast<PaperSize>(state.range(0));
    const TemplateGeometry g = fiftyFretTemplate(paper);
    const TemplatePages pages = TemplatePages::forPaper(g, paper);
    size_t bytes = 0;
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(templatePageSize(paper, pages.sheet()),
                                         QPageLayout::Portrait, QMarginsF(),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        for (int i = 0; i < pages.pageCount(); ++i) {
            if (i > 0) {
                writer.newPage();
            }
            pages.paint(painter, i);
        }
        painter.end();
        bytes = static_cast<size_t>(pdf.size());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["pages"] = pages.pageCount();
    state.SetLabel(std::string(paperName(paper)));
}
BENCHMARK(BM_PaintPagesToPdf)
    ->Arg(static_cast<int>(PaperSize::A4))
    ->Arg(static_cast<int>(PaperSize::Fit))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grifograf

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The fonts load once, before any timing.
    (void)grifograf::TemplatePages::forPaper(grifograf::fiftyFretTemplate(grifograf::PaperSize::A4),
                                             grifograf::PaperSize::A4);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
