/*
 * Times the fret-table calculation for 21 and 50 frets with a comma as the decimal separator. It
 * runs once against a target that discards every row, cell and scale length, and once against a
 * GridCells. It also times StrToFloat and FloatToStrF on their own. Each value NullTarget receives
 * goes to DoNotOptimize, so the work that produced it cannot be optimized away.
 */
#include <benchmark/benchmark.h>

#include "fret_table.h"
#include "grid_cells.h"
#include "number_text.h"

namespace grifograf {
namespace {

// One object serves as both the table target and the scale length listener. Passing each argument
// to DoNotOptimize marks the output as used without the cost of storing it.
class NullTarget : public FretTableTarget, public ScaleLengthListener {
public:
    void setRowCount(int32_t rows) override { benchmark::DoNotOptimize(rows); }
    void setCell(int32_t, int32_t, const std::string& text) override {
        benchmark::DoNotOptimize(text.data());
    }
    void scaleLengthRead(float m) override { benchmark::DoNotOptimize(m); }
};

void CalcFretTableNullTable(benchmark::State& state) {
    NullTarget target;
    // The fret count is the benchmark argument, so one function covers Arg(21) and Arg(50). The
    // texts use the comma that the "," separator below expects.
    const CalculationInputs inputs{"647,7", "1,05946", std::to_string(state.range(0)), "6"};
    FretSpacing spacing{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcFretTable(inputs, ",", target, target, spacing));
    }
}
BENCHMARK(CalcFretTableNullTable)->Arg(21)->Arg(50);

// With the grid the window and the batch command keep their texts in.
void CalcFretTableGrid(benchmark::State& state) {
    GridCells grid(2, 5);
    NullTarget picture;
    const CalculationInputs inputs{"647,7", "1,05946", std::to_string(state.range(0)), "6"};
    FretSpacing spacing{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcFretTable(inputs, ",", grid, picture, spacing));
    }
}
BENCHMARK(CalcFretTableGrid)->Arg(21)->Arg(50);

void StrToFloatDefault(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(StrToFloat("1,05946", ","));
    }
}
BENCHMARK(StrToFloatDefault);

void FloatToStrFDistance(benchmark::State& state) {
    float x = 455.1259765625f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStrF(x, FloatFormat::ffFixed, 4, 1, ","));
    }
}
BENCHMARK(FloatToStrFDistance);

}  // namespace
}  // namespace grifograf
