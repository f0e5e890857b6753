#include "pixel_probes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace grifograf {

namespace {

std::string Hex(uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", color);
    return text;
}

// The digits of the picture's font as Qt draws them (DejaVu Sans, 11 pixels,
// monochrome): each glyph 7 pixels wide from the left of its place, in a cell
// 13 pixels tall, ink only on rows 2 to 9, which are given here, '#' for ink. Recorded once from
// Qt's drawing; the picture_qt_tests hold the glyph table to Qt itself.
// clang-format off
const char* const DigitRows[10][8] = {
    {"..###..", ".##.##.", ".#...#.", ".#...#.", ".#...#.", ".#...#.", ".##.##.", "..###.."},  // 0
    {".###...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", ".#####."},  // 1
    {"..###..", ".#...#.", ".....#.", ".....#.", "....#..", "...#...", "..#....", ".#####."},  // 2
    {"..###..", ".#...#.", ".....#.", "..###..", ".....#.", ".....#.", ".#...#.", "..###.."},  // 3
    {"....#..", "...##..", "..#.#..", ".#..#..", "#...#..", "######.", "....#..", "....#.."},  // 4
    {".####..", ".#.....", ".#.....", ".####..", ".....#.", ".....#.", ".....#.", ".####.."},  // 5
    {"...###.", "..#....", ".#.....", ".####..", ".#...#.", ".#...#.", ".#...#.", "..###.."},  // 6
    {".#####.", ".....#.", "....#..", "....#..", "...#...", "...#...", "...#...", "..#...."},  // 7
    {"..###..", ".#...#.", ".#...#.", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###.."},  // 8
    {"..###..", ".#...#.", ".#...#.", ".#...#.", "..####.", ".....#.", "....#..", ".###..."},  // 9
};
// clang-format on

}  // namespace

void expectProbes(const Bitmap& bitmap, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
        EXPECT_TRUE(bitmap.contains(probe.x, probe.y)) << "(" << probe.x << ", " << probe.y << ")";
        const uint32_t actual = bitmap.pixel(probe.x, probe.y);
        EXPECT_EQ(Hex(actual), Hex(probe.color)) << "at (" << probe.x << ", " << probe.y << ")";
    }
}

std::vector<std::string> rows(const Bitmap& bitmap) {
    const std::map<uint32_t, char> letters = {
        {ColorWhite, '.'}, {ColorBlack, '#'}, {ColorSilver, 's'}, {0xFF0000, 'r'}, {0x0000FF, 'b'}};
    std::vector<std::string> rows;
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            const auto letter = letters.find(bitmap.pixel(x, y));
            row += letter == letters.end() ? '?' : letter->second;
        }
        rows.push_back(row);
    }
    return rows;
}

Bitmap whiteBitmap(int32_t width, int32_t height) {
    Bitmap bitmap;
    bitmap.setWidth(width);
    bitmap.setHeight(height);
    return bitmap;
}

void expectTextCell(const Bitmap& bitmap, const std::string& text, int32_t x, int32_t y,
                    int32_t rows) {
    constexpr int32_t CellHeight = 13;
    constexpr int32_t Advance64 = 447;  // 6.984375 pixels; the cell rounds their sum
    constexpr int32_t GlyphWidth = 7;
    constexpr int32_t FirstInkRow = 2;
    const auto count = static_cast<int32_t>(text.size());
    const int32_t width = (count * Advance64 + 32) / 64;
    // The cell as Qt draws it: each digit's glyph at its advances so far,
    // taken down to a whole pixel.
    std::vector<std::string> expected(CellHeight, std::string(static_cast<size_t>(width), '.'));
    for (int32_t k = 0; k < count; ++k) {
        ASSERT_TRUE(text[k] >= '0' && text[k] <= '9') << "text \"" << text << "\"";
        const auto& digit = DigitRows[text[k] - '0'];
        const int32_t left = k * Advance64 / 64;
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t dx = 0; dx < GlyphWidth; ++dx) {
                if (digit[row][dx] == '#') {
                    expected[FirstInkRow + row][left + dx] = '#';
                }
            }
        }
    }
    const int32_t compared = rows < 0 ? CellHeight : rows;
    int mismatches = 0;
    int ink = 0;
    for (int32_t dy = 0; dy < compared; ++dy) {
        for (int32_t dx = 0; dx < width; ++dx) {
            const bool inked = expected[dy][dx] == '#';
            const uint32_t colour = inked ? ColorBlack : ColorWhite;
            ink += inked;
            if (bitmap.pixel(x + dx, y + dy) != colour && ++mismatches <= 5) {
                ADD_FAILURE() << "text \"" << text << "\" at (" << x << ", " << y << "): pixel ("
                              << x + dx << ", " << y + dy << ") is "
                              << Hex(bitmap.pixel(x + dx, y + dy)) << ", Qt draws " << Hex(colour);
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "text \"" << text << "\"";
    EXPECT_GT(ink, 0) << "text \"" << text << "\" has no glyph pixels to compare";
}

}  // namespace grifograf
