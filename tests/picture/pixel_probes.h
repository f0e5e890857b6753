#pragma once
// Reading pictures back in tests: single pixels against expected colours,
// small bitmaps as rows of characters, and text cells against the font's digits.

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap.h"

namespace grifograf {

struct Probe {
    int32_t x;
    int32_t y;
    uint32_t color;
};

// Adds one failure per probe whose pixel has another colour.
void expectProbes(const Bitmap& bitmap, const std::vector<Probe>& probes);

// The bitmap as one string per row: '.' white, '#' black, 's' silver, 'r' red,
// 'b' blue, '?' anything else.
std::vector<std::string> rows(const Bitmap& bitmap);

// A white bitmap of the given size.
Bitmap whiteBitmap(int32_t width, int32_t height);

// Checks that the text's cell, with its top-left corner at (x, y), holds
// exactly what Qt draws for the text (digits) in black on a white cell, in the
// picture's font at 11 pixels without smoothing or kerning, as recorded here
// from Qt's drawing once. Only the
// cell's first `rows` rows are compared (all of them when negative), for a cell
// whose bottom a later one covers.
void expectTextCell(const Bitmap& bitmap, const std::string& text, int32_t x, int32_t y,
                    int32_t rows = -1);

}  // namespace grifograf
