// Encoding the two saved files: the default picture as BMP and the default
// table page as Windows-1251. Beside the picture: the lower bounds of writing
// a buffer of the file's size once, and of copying the pixel rows into one.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bitmap.h"
#include "bitmap_file.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "table_page.h"

namespace grifograf {
namespace {

Bitmap defaultSizedBitmap() {
    Bitmap bitmap;
    bitmap.setWidth(500);
    bitmap.setHeight(1097);
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        for (int32_t x = 200; x < 300; ++x) {
            bitmap.setPixel(x, y, ColorSilver);
        }
    }
    return bitmap;
}

// Making a string of the file's size: one allocation and one pass of writes.
void BM_FillFileSizedBuffer(benchmark::State& state) {
    for (auto _ : state) {
        std::string bytes(54 + 500 * 1097 * 4, '\xff');
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_FillFileSizedBuffer)->Unit(benchmark::kMicrosecond);

// The rows bottom-up into a reserved buffer, as they lie: encoding without its
// clearing of the fourth byte.
void BM_CopyPixelRows(benchmark::State& state) {
    const Bitmap bitmap = defaultSizedBitmap();
    for (auto _ : state) {
        std::string bytes;
        bytes.reserve(54 + 500 * 1097 * 4);
        bytes.append(54, '\0');
        for (int32_t y = bitmap.height() - 1; y >= 0; --y) {
            bytes.append(reinterpret_cast<const char*>(bitmap.scanLine(y)), 500 * 4);
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_CopyPixelRows)->Unit(benchmark::kMicrosecond);

void BM_EncodeBitmapFile(benchmark::State& state) {
    const Bitmap bitmap = defaultSizedBitmap();
    for (auto _ : state) {
        std::string bytes = encodeBitmapFile(bitmap);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{54 + 500 * 1097 * 4});
}
BENCHMARK(BM_EncodeBitmapFile)->Unit(benchmark::kMicrosecond);

struct DefaultTable {
    GridCells grid{2, 1};
    CalculationInputs texts{"647,7", "1,05946", "21", "6"};
    DefaultTable() {
        FretSpacing spacing{};
        CalcFretTable(texts, ",", grid, spacing);
    }
};

// The page from the window's texts to its bytes: lines, escaping, encoding.
void BM_DefaultTablePage(benchmark::State& state) {
    const DefaultTable table;
    for (auto _ : state) {
        std::string bytes = encodeTablePage(tablePageLines(table.texts, table.grid));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_DefaultTablePage)->Unit(benchmark::kMicrosecond);

void BM_EncodeTablePage(benchmark::State& state) {
    const DefaultTable table;
    const std::vector<std::string> lines = tablePageLines(table.texts, table.grid);
    for (auto _ : state) {
        std::string bytes = encodeTablePage(lines);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EncodeTablePage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grifograf
