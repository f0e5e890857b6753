// The whole calculation command, as the window runs it on every selection
// change, beside the least any drawing of the default picture must cost:
// filling its 500 x 1097 pixels of 4 bytes once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "canvas.h"
#include "fretboard.h"
#include "grid_cells.h"

namespace grifograf {
namespace {

void BM_FillPictureBuffer(benchmark::State& state) {
    std::vector<uint32_t> pixels(size_t{500} * 1097);
    uint32_t color = ColorWhite;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), color);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        color ^= 1;  // a different value each time, so no fill can be skipped
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 500 * 1097 * 4);
}
BENCHMARK(BM_FillPictureBuffer);

// Lines whose ends lie billions of pixels outside a small bitmap: clipped to
// the bitmap, they cost what their few visible pixels cost, not a walk of
// billions of steps.
void BM_LineWithFarAwayEnds(benchmark::State& state) {
    Bitmap bitmap;
    bitmap.setWidth(6);
    bitmap.setHeight(4);
    Canvas canvas(bitmap);
    for (auto _ : state) {
        canvas.pen.width = 1;
        canvas.moveTo(-2000000000, -2000000000);
        canvas.lineTo(2000000000, 2000000000);
        canvas.moveTo(INT32_MIN, 3);
        canvas.lineTo(INT32_MAX, 3);
        canvas.pen.width = 3;
        canvas.moveTo(5, INT32_MIN);
        canvas.lineTo(5, INT32_MAX);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LineWithFarAwayEnds);

// The same fill as fast as plain code gets it: one row filled, then copied
// into the others by the C library's block copy. The stricter lower bound.
void BM_FillPictureBufferByRowCopy(benchmark::State& state) {
    std::vector<uint32_t> pixels(size_t{500} * 1097);
    uint32_t color = ColorWhite;
    for (auto _ : state) {
        std::fill_n(pixels.data(), 500, color);
        for (size_t y = 1; y < 1097; ++y) {
            std::memcpy(pixels.data() + y * 500, pixels.data(), 500 * sizeof(uint32_t));
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        color ^= 1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 500 * 1097 * 4);
}
BENCHMARK(BM_FillPictureBufferByRowCopy);

// The window's case: one image and one table, redrawn command after command.
void RunCommands(benchmark::State& state, const char* fretCount) {
    Image image(InitialPictureWidth, InitialPictureHeight);
    GridCells table(2, 5);
    FretSpacing spacing{};
    const CalculationInputs inputs{"647,7", "1,05946", fretCount, "6"};
    for (auto _ : state) {
        runCalculationCommand(inputs, ",", table, image, spacing);
        benchmark::DoNotOptimize(image.drawnBitmap()->scanLine(0));
        benchmark::ClobberMemory();
    }
}

void BM_CommandDefaults(benchmark::State& state) {
    RunCommands(state, "21");
}
BENCHMARK(BM_CommandDefaults);

void BM_Command50Frets(benchmark::State& state) {
    RunCommands(state, "50");
}
BENCHMARK(BM_Command50Frets);

// The drawing half alone, to tell its share of the command.
void DrawOnly(benchmark::State& state, const char* fretCount) {
    Image image(InitialPictureWidth, InitialPictureHeight);
    GridCells table(2, 5);
    FretSpacing spacing{};
    PictureSizer sizer(image);
    const FretCalcResult result =
        CalcFretTable({"647,7", "1,05946", fretCount, "6"}, ",", table, sizer, spacing);
    for (auto _ : state) {
        DrawFretboard(image, result, "6", spacing);
        benchmark::DoNotOptimize(image.drawnBitmap()->scanLine(0));
        benchmark::ClobberMemory();
    }
}

void BM_DrawFretboardDefaults(benchmark::State& state) {
    DrawOnly(state, "21");
}
BENCHMARK(BM_DrawFretboardDefaults);

void BM_DrawFretboard50Frets(benchmark::State& state) {
    DrawOnly(state, "50");
}
BENCHMARK(BM_DrawFretboard50Frets);

// The first command of a program: a new image, so a new bitmap.
void BM_FirstCommandDefaults(benchmark::State& state) {
    FretSpacing spacing{};
    const CalculationInputs inputs{"647,7", "1,05946", "21", "6"};
    for (auto _ : state) {
        Image image(InitialPictureWidth, InitialPictureHeight);
        GridCells table(2, 5);
        runCalculationCommand(inputs, ",", table, image, spacing);
        benchmark::DoNotOptimize(image.drawnBitmap()->scanLine(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FirstCommandDefaults);

}  // namespace
}  // namespace grifograf

BENCHMARK_MAIN();
