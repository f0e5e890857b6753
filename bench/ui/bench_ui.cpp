// Making the main window and showing it, up to the end of the first
// calculation that showing runs; offscreen unless another platform is asked for.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "application.h"
#include "exceptions.h"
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
        benchmark::DoNotOptimize(
            form->findChild<QWidget*>(QStringLiteral("StringGrid1"))->isVisible());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    if (boxes.shown != 0) {
        state.SkipWithError("the first calculation failed");
    }
}
BENCHMARK(BM_ShowMainWindow)->Unit(benchmark::kMillisecond);

// A text of about `bytes` characters, as a user might paste by mistake:
// digits, or a mix of words, numbers and Cyrillic.
QString longText(int64_t bytes, bool mixed = false) {
    if (mixed) {
        const QString piece = QStringLiteral("12,5 мм ab ");
        return piece.repeated(static_cast<qsizetype>(bytes) / piece.size());
    }
    return QString(static_cast<qsizetype>(bytes), u'7');
}

// Pasting a long text into the scale length box of a shown window, up to the
// end of the repaint that follows.
void BM_PasteLongText(benchmark::State& state) {
    NoBoxes boxes;
    grifograf::ErrorBoxReporter reporter(boxes, grifograf::applicationTitle);
    grifograf::MainWindow form(
        grifograf::WindowServices{reporter, boxes, [] { return std::string(","); }});
    form.show();
    auto* scaleLengthEdit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QApplication::clipboard()->setText(longText(state.range(0), state.range(1) != 0));
    for (auto _ : state) {
        scaleLengthEdit->clear();
        scaleLengthEdit->paste();
        scaleLengthEdit->repaint();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PasteLongText)
    ->ArgsProduct({{1 << 17, 1 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// «Сделать расчет» with a long text in the scale length box, up to the
// reporter receiving the failure; the box itself is BM_ErrorBoxLongText.
void BM_CalculateLongText(benchmark::State& state) {
    NoBoxes boxes;
    grifograf::ErrorBoxReporter reporter(boxes, grifograf::applicationTitle);
    grifograf::MainWindow form(
        grifograf::WindowServices{reporter, boxes, [] { return std::string(","); }});
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(longText(state.range(0)));
    auto* calculateButton = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    for (auto _ : state) {
        calculateButton->click();
    }
    benchmark::DoNotOptimize(boxes.shown);
}
BENCHMARK(BM_CalculateLongText)->Arg(1 << 17)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The error box for the failure of such a calculation, made and laid out as
// exec() would show it, then closed.
void BM_ErrorBoxLongText(benchmark::State& state) {
    const QString text = QString::fromStdString(
        grifograf::errorBoxText("'" + std::string(static_cast<size_t>(state.range(0)), '7') +
                                "' is not a valid floating point value"));
    for (auto _ : state) {
        const auto box = grifograf::makeMessageBox(QMessageBox::Critical, "grifograf", text);
        box->show();
        QApplication::processEvents();
        box->hide();
    }
}
BENCHMARK(BM_ErrorBoxLongText)->Arg(20)->Arg(1 << 17)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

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
