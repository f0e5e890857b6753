// Making the main window and showing it, up to the end of the first
// calculation that showing runs; offscreen unless another platform is asked for.

#include <benchmark/benchmark.h>

#include <memory>

#include "application.h"
#include "fret_table_view.h"
#include "main_window.h"
#include "message_boxes.h"
#include "reporting.h"

namespace {

class NoBoxes : public grifograf::MessageShower {
public:
    void showError(const QString&, const QString&) override { ++shown; }
    void showMessage(const QString&, const QString&, QScreen*) override { ++shown; }
    int shown = 0;
};

void BM_ShowMainWindow(benchmark::State& state) {
    NoBoxes boxes;
    grifograf::ErrorBoxReporter reporter(boxes, grifograf::applicationTitle);
    for (auto _ : state) {
        auto form = std::make_unique<grifograf::MainWindow>(
            grifograf::WindowServices{reporter, boxes, [] { return std::string(","); }});
        form->show();
        benchmark::DoNotOptimize(form->fretTable->rowCountWithHeader());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    if (boxes.shown != 0) {
        state.SkipWithError("the first calculation failed");
    }
}
BENCHMARK(BM_ShowMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    NoBoxes boxes;
    grifograf::ErrorBoxReporter reporter(boxes, grifograf::applicationTitle);
    grifograf::Application app(argc, argv, reporter);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
