// Any texts in the inputs and cells: the page has 9 + 2N lines, each ending
// in CR LF, and no other CR or LF byte.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "grid_cells.h"
#include "number_text.h"
#include "table_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int n = 2 + data[0] % 49;
    // The rest, split at NUL bytes: four input texts, then cell texts.
    std::vector<std::string> parts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    parts.resize(std::max<size_t>(parts.size(), 4));
    const grifograf::CalculationInputs texts{parts[0], parts[1], grifograf::IntToStr(n), parts[3]};
    grifograf::GridCells cells(2, 5);
    for (size_t i = 4; i < parts.size(); ++i) {
        const auto index = static_cast<int32_t>(i - 4);
        cells.setCell(index % 2, 1 + index / 2, parts[i]);
    }

    const std::string page = grifograf::encodeTablePage(grifograf::tablePageLines(texts, cells));
    size_t lines = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] == '\r') {
            if (i + 1 >= page.size() || page[i + 1] != '\n') {
                std::abort();
            }
            ++lines;
            ++i;
        } else if (page[i] == '\n') {
            std::abort();
        }
    }
    if (lines != static_cast<size_t>(9 + 2 * n) || page.size() < 2 ||
        page.compare(page.size() - 2, 2, "\r\n") != 0) {
        std::abort();
    }
    return 0;
}
