#include "canvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "exceptions.h"
#include "glyph_table.h"
#include "picture_font.h"
#include "pixel_probes.h"

namespace grifograf {
namespace {

using Picture = std::vector<std::string>;
constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Blue = 0x0000FF;

TEST(CanvasRectangle, PaintsFromTheFirstCornerUpToTheSecond) {
    // clang-format off
    const struct {
        int32_t x1, y1, x2, y2;
        // The painted pixels: left <= x < right, top <= y < bottom.
        int32_t left, top, right, bottom;
    } cases[] = {
        {2, 1, 6, 4, 2, 1, 6, 4},
        // Reversed corners are normalised: the same pixels whichever corner comes first.
        {6, 4, 2, 1, 2, 1, 6, 4},
        {6, 1, 2, 4, 2, 1, 6, 4},
        {2, 4, 6, 1, 2, 1, 6, 4},
        // No width or no height paints nothing.
        {3, 1, 3, 8, 0, 0, 0, 0},
        {1, 5, 9, 5, 0, 0, 0, 0},
        // Clipped to the bitmap.
        {-5, -5, 3, 2, 0, 0, 3, 2},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 12, 8},
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 0, 0, 12, 8},
        {20, 2, 30, 6, 0, 0, 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rectangle(" << c.x1 << ", " << c.y1 << ", " << c.x2
                                        << ", " << c.y2 << ")");
        Bitmap bitmap = whiteBitmap(12, 8);
        Canvas canvas(bitmap);
        canvas.pen.color = ColorSilver;
        canvas.brush.color = ColorSilver;
        canvas.rectangle(c.x1, c.y1, c.x2, c.y2);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 12; ++x) {
                const bool inside = c.left <= x && x < c.right && c.top <= y && y < c.bottom;
                EXPECT_EQ(bitmap.pixel(x, y), inside ? ColorSilver : ColorWhite) << x << ", " << y;
            }
        }
    }
}

TEST(CanvasRectangle, FramesInsideItsEdgeWithThePen) {
    Bitmap bitmap = whiteBitmap(10, 7);
    Canvas canvas(bitmap);
    canvas.pen.color = ColorBlack;
    canvas.brush.color = ColorSilver;
    canvas.rectangle(1, 1, 8, 6);
    canvas.pen.width = 2;
    canvas.pen.color = Red;
    canvas.brush.color = Blue;
    canvas.rectangle(9, 6, 4, 0);  // reversed: x 4..8, y 0..5
    // clang-format off
    const Picture expected = {
        "....rrrrr.",
        ".###rrrrr.",
        ".#ssrrbrr.",
        ".#ssrrbrr.",
        ".#ssrrrrr.",
        ".###rrrrr.",
        "..........",
    };
    // clang-format on
    EXPECT_EQ(rows(bitmap), expected);
}

TEST(CanvasRectangle, NeitherUsesNorMovesTheCurrentPosition) {
    Bitmap bitmap = whiteBitmap(8, 3);
    Canvas canvas(bitmap);
    canvas.moveTo(1, 1);
    canvas.brush.color = ColorSilver;
    canvas.pen.color = ColorSilver;
    canvas.rectangle(5, 0, 7, 3);
    canvas.pen.color = ColorBlack;
    canvas.lineTo(4, 1);
    // clang-format off
    const Picture expected = {
        ".....ss.",
        ".###.ss.",
        ".....ss.",
    };
    // clang-format on
    EXPECT_EQ(rows(bitmap), expected);
}

TEST(CanvasLine, MoveToPaintsNothing) {
    Bitmap bitmap = whiteBitmap(4, 4);
    Canvas canvas(bitmap);
    canvas.moveTo(1, 1);
    canvas.pen.width = 3;
    canvas.moveTo(2, 2);
    EXPECT_EQ(rows(bitmap), Picture(4, "...."));
}

TEST(CanvasLine, OnePixelLinePaintsItsStartAndLeavesOutItsEnd) {
    // clang-format off
    const struct {
        int32_t x0, y0, x1, y1;
        Picture expected;
    } cases[] = {
        {1, 1, 6, 1, {"........", ".#####..", "........", "........"}},
        {6, 2, 1, 2, {"........", "........", "..#####.", "........"}},
        {2, 0, 2, 3, {"..#.....", "..#.....", "..#.....", "........"}},
        {0, 0, 3, 3, {"#.......", ".#......", "..#.....", "........"}},
        // Slanted: one pixel per column, each on the row nearest the ideal path.
        {0, 0, 5, 2, {"##......", "..##....", "....#...", "........"}},
        {7, 3, 2, 1, {"........", "...#....", "....##..", "......##"}},
        // Midway between two rows the one farther from the start is taken.
        {0, 0, 4, 2, {"#.......", ".##.....", "...#....", "........"}},
        {4, 2, 0, 0, {".#......", "..##....", "....#...", "........"}},
        // A line to the current position paints nothing.
        {3, 2, 3, 2, {"........", "........", "........", "........"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")");
        Bitmap bitmap = whiteBitmap(8, 4);
        Canvas canvas(bitmap);
        canvas.moveTo(c.x0, c.y0);
        canvas.lineTo(c.x1, c.y1);
        EXPECT_EQ(rows(bitmap), c.expected);
    }
}

TEST(CanvasLine, ChainPaintsEachJointOnceAndLeavesOutItsLastPoint) {
    Bitmap bitmap = whiteBitmap(8, 6);
    Canvas canvas(bitmap);
    canvas.moveTo(1, 1);
    canvas.pen.color = Red;
    canvas.lineTo(6, 1);
    canvas.pen.color = Blue;
    canvas.lineTo(6, 4);
    canvas.pen.color = ColorBlack;
    canvas.lineTo(1, 4);
    canvas.pen.color = ColorSilver;
    canvas.lineTo(1, 1);  // closes on the first point, which keeps the first segment's colour
    canvas.moveTo(3, 2);
    canvas.pen.color = ColorBlack;
    canvas.lineTo(4, 2);
    canvas.lineTo(4, 3);  // an open chain: its last point (4, 3) stays white
    // clang-format off
    const Picture expected = {
        "........",
        ".rrrrrb.",
        ".s.##.b.",
        ".s....b.",
        ".s#####.",
        "........",
    };
    // clang-format on
    EXPECT_EQ(rows(bitmap), expected);
}

TEST(CanvasLine, LineToMakesItsEndTheCurrentPosition) {
    Bitmap bitmap = whiteBitmap(6, 3);
    Canvas canvas(bitmap);
    canvas.moveTo(0, 0);
    canvas.lineTo(3, 0);
    canvas.lineTo(3, 2);
    canvas.moveTo(5, 2);
    canvas.lineTo(4, 2);
    // clang-format off
    const Picture expected = {
        "####..",
        "...#..",
        ".....#",
    };
    // clang-format on
    EXPECT_EQ(rows(bitmap), expected);
}

TEST(CanvasLine, ThreePixelLinesCoverThreeRowsOrColumnsAndBothEnds) {
    // clang-format off
    const struct {
        int32_t x0, y0, x1, y1;
        Picture expected;
    } cases[] = {
        // Rows y-1..y+1 from start to end; the round caps reach one pixel past each end.
        {3, 3, 8, 3,
         {
          "............",
          "............",
          "...######...",
          "..########..",
          "...######...",
          "............",
          "............",
         }},
        {8, 3, 3, 3,
         {
          "............",
          "............",
          "...######...",
          "..########..",
          "...######...",
          "............",
          "............",
         }},
        // Columns x-1..x+1.
        {5, 1, 5, 5,
         {
          ".....#......",
          "....###.....",
          "....###.....",
          "....###.....",
          "....###.....",
          "....###.....",
          ".....#......",
         }},
        {5, 5, 5, 1,
         {
          ".....#......",
          "....###.....",
          "....###.....",
          "....###.....",
          "....###.....",
          "....###.....",
          ".....#......",
         }},
        // Clipped at the bitmap's edges.
        {0, 0, 11, 0,
         {
          "############",
          "############",
          "............",
          "............",
          "............",
          "............",
          "............",
         }},
        // A line to the current position paints the pen's disc.
        {2, 4, 2, 4,
         {
          "............",
          "............",
          "............",
          "..#.........",
          ".###........",
          "..#.........",
          "............",
         }},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")");
        Bitmap bitmap = whiteBitmap(12, 7);
        Canvas canvas(bitmap);
        canvas.pen.width = 3;
        canvas.moveTo(c.x0, c.y0);
        canvas.lineTo(c.x1, c.y1);
        EXPECT_EQ(rows(bitmap), c.expected);
    }
}

// That the far ends are not walked pixel by pixel is measured by
// BM_LineWithFarAwayEnds in bench/picture.
TEST(CanvasLine, FarAwayEndsAreClippedWithoutWalkingThem) {
    Bitmap bitmap = whiteBitmap(6, 4);
    Canvas canvas(bitmap);
    canvas.moveTo(-2000000000, -2000000000);
    canvas.lineTo(2000000000, 2000000000);
    canvas.moveTo(INT32_MIN, 3);
    canvas.lineTo(INT32_MAX, 3);
    canvas.pen.width = 3;
    canvas.moveTo(5, INT32_MIN);
    canvas.lineTo(5, INT32_MAX);
    // clang-format off
    const Picture expected = {
        "#...##",
        ".#..##",
        "..#.##",
        "######",
    };
    // clang-format on
    EXPECT_EQ(rows(bitmap), expected);
}

// Lines that run off the right or the bottom edge stop at it: a pixel one
// step past the right edge would land on the next row's first pixel, one past
// the bottom outside the bitmap (which the sanitizer run sees).
TEST(CanvasLine, LinesEndAtTheRightAndBottomEdges) {
    // clang-format off
    const struct {
        int32_t width, x0, y0, x1, y1;
        Picture expected;
    } cases[] = {
        // Along the row, out through the right edge.
        {1, 2, 1, 9, 1, {"......", "..####", "......", "......"}},
        // Steep, across the columns: the second step would be column 6.
        {1, 5, 0, 7, 3, {".....#", "......", "......", "......"}},
        // Slanted along the rows, out through the right edge.
        {1, 3, 1, 9, 3, {"......", "...##.", ".....#", "......"}},
        // Down the column, out through the bottom edge.
        {1, 1, 2, 1, 9, {"......", "......", ".#....", ".#...."}},
        // Shallow, out through the bottom edge.
        {1, 0, 2, 6, 5, {"......", "......", "#.....", ".##..."}},
        // A wide pen along the last column and the last row.
        {3, 5, 0, 5, 9, {"....##", "....##", "....##", "....##"}},
        {3, 0, 3, 9, 3, {"......", "......", "######", "######"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", (" << c.x0 << ", " << c.y0
                                        << ") to (" << c.x1 << ", " << c.y1 << ")");
        Bitmap bitmap = whiteBitmap(6, 4);
        Canvas canvas(bitmap);
        canvas.pen.width = c.width;
        canvas.moveTo(c.x0, c.y0);
        canvas.lineTo(c.x1, c.y1);
        EXPECT_EQ(rows(bitmap), c.expected);
    }
}

TEST(CanvasText, MeasuresTheSubstituteFaceAtEightPoints) {
    // The picture's own size, whatever the screen says.
    EXPECT_EQ(pictureFontPixelSize(8), 11);
    EXPECT_EQ(pictureFontPixelSize(12), 16);
    EXPECT_STREQ(PictureFontName, "MS Sans Serif");
    EXPECT_EQ(PictureFontPointSize, 8);
    EXPECT_STREQ(glyphFont().family, "DejaVu Sans");
    EXPECT_EQ(glyphFont().pixelSize, 11);
    EXPECT_EQ(glyphFont().ascent, 10);
    EXPECT_EQ(glyphFont().descent, 3);
    const Canvas canvas;
    EXPECT_EQ(canvas.textHeight("0"), 13);
    EXPECT_EQ(canvas.textHeight("21"), 13);
    EXPECT_EQ(canvas.textWidth("0"), 7);
    EXPECT_EQ(canvas.textWidth("1"), 7);
    EXPECT_EQ(canvas.textWidth("21"), 14);
    EXPECT_EQ(canvas.textWidth("50"), 14);
}

TEST(CanvasText, FillsAnOpaqueCellThenDrawsTheGlyphs) {
    Bitmap bitmap = whiteBitmap(30, 20);
    Canvas canvas(bitmap);
    canvas.pen.color = ColorSilver;
    canvas.brush.color = ColorSilver;
    canvas.rectangle(0, 0, 30, 20);
    canvas.brush.color = ColorWhite;
    canvas.textOut(4, 3, "48");

    expectTextCell(bitmap, "48", 4, 3);
    std::set<uint32_t> inCell;
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            const bool cell = 4 <= x && x < 4 + 14 && 3 <= y && y < 3 + 13;
            if (cell) {
                inCell.insert(bitmap.pixel(x, y));
            } else {
                EXPECT_EQ(bitmap.pixel(x, y), ColorSilver) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(inCell, (std::set<uint32_t>{ColorWhite, ColorBlack}));
}

TEST(CanvasText, GlyphsTakeTheWindowTextColourHandedIn) {
    Bitmap bitmap = whiteBitmap(20, 16);
    Canvas canvas(bitmap);
    canvas.windowTextColor = 0x123456;
    canvas.textOut(2, 1, "7");
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            colours.insert(bitmap.pixel(x, y));
        }
    }
    EXPECT_EQ(colours, (std::set<uint32_t>{ColorWhite, 0x123456}));
    // A colour of its own is drawn as it is, whatever the window's.
    canvas.font.color = Red;
    canvas.textOut(2, 1, "7");
    EXPECT_EQ(bitmap.pixel(2 + 1, 1 + 2), Red);
}

TEST(CanvasText, OnlyDigitsHaveGlyphs) {
    Bitmap bitmap = whiteBitmap(20, 16);
    Canvas canvas(bitmap);
    for (const char* text : {"a", "1.5", "-1", " "}) {
        EXPECT_THROW(canvas.textWidth(text), Exception) << text;
        EXPECT_THROW(canvas.textHeight(text), Exception) << text;
        EXPECT_THROW(canvas.textOut(0, 0, text), Exception) << text;
    }
    EXPECT_EQ(canvas.textWidth(""), 0);
}

TEST(CanvasText, GlyphsAreQtsOwnForEveryFretNumber) {
    Bitmap bitmap = whiteBitmap(40, 20);
    Canvas canvas(bitmap);
    for (int n = 0; n <= 50; ++n) {
        const std::string text = std::to_string(n);
        canvas.textOut(5, 2, text);
        expectTextCell(bitmap, text, 5, 2);
    }
}

TEST(CanvasText, CellIsClippedAtTheBitmapsEdges) {
    Bitmap bitmap = whiteBitmap(10, 8);
    Canvas canvas(bitmap);
    canvas.brush.color = ColorSilver;
    canvas.textOut(-3, -4, "0");
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            const uint32_t pixel = bitmap.pixel(x, y);
            if (x < 4 && y < 9) {
                EXPECT_TRUE(pixel == ColorSilver || pixel == ColorBlack) << x << ", " << y;
            } else {
                EXPECT_EQ(pixel, ColorWhite) << x << ", " << y;
            }
        }
    }
    canvas.textOut(INT32_MAX, INT32_MAX, "21");
    canvas.textOut(INT32_MIN, INT32_MIN, "21");
}

// A text drawn past the right edge keeps its glyphs' pixels inside the
// bitmap: none lands on the next row's first columns.
TEST(CanvasText, GlyphsStopAtTheRightAndBottomEdges) {
    for (const std::string text : {"0", "48", "50"}) {
        SCOPED_TRACE(text);
        Bitmap bitmap = whiteBitmap(12, 16);
        Canvas canvas(bitmap);
        canvas.brush.color = ColorSilver;
        canvas.textOut(12 - canvas.textWidth(text) / 2, 1, text);
        canvas.textOut(0, 16 - canvas.textHeight(text) / 2, text);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 12 - canvas.textWidth(text) / 2; ++x) {
                if (y >= 16 - canvas.textHeight(text) / 2 && x < canvas.textWidth(text)) {
                    continue;  // the second text's cell
                }
                EXPECT_EQ(bitmap.pixel(x, y), ColorWhite) << x << ", " << y;
            }
        }
        // The cell of the first text reaches the edge, some of its glyphs too.
        bool ink = false;
        for (int32_t y = 1; y < 14; ++y) {
            for (int32_t x = 12 - canvas.textWidth(text) / 2; x < 12; ++x) {
                ink = ink ||
                      bitmap.pixel(x, y) == colorToRgb(ColorWindowText, canvas.windowTextColor);
            }
        }
        EXPECT_EQ(bitmap.pixel(11, 1), ColorSilver);
        EXPECT_TRUE(ink);
    }
}

TEST(CanvasText, WindowTextIsTheColourHandedIn) {
    EXPECT_EQ(colorToRgb(ColorWindowText, 0xABCDEF), 0xABCDEFu);
    EXPECT_EQ(colorToRgb(ColorSilver, 0xABCDEF), ColorSilver);
    EXPECT_EQ(colorToRgb(0x80000005, 0xABCDEF), ColorBlack);  // another system colour
    EXPECT_EQ(CanvasFont{}.color, ColorWindowText);
    EXPECT_EQ(Canvas{}.windowTextColor, ColorBlack);
}

TEST(Canvas, StartsWithABlackOnePixelPenAndAWhiteBrush) {
    const Canvas canvas;
    EXPECT_EQ(canvas.pen.color, ColorBlack);
    EXPECT_EQ(canvas.pen.width, 1);
    EXPECT_EQ(canvas.brush.color, ColorWhite);
}

TEST(Canvas, DrawingWithoutPixelsDoesNothing) {
    Bitmap empty;
    Bitmap noHeight;
    noHeight.setWidth(500);
    Bitmap noWidth;
    noWidth.setHeight(20);
    for (Bitmap* bitmap : {&empty, &noHeight, &noWidth}) {
        ASSERT_FALSE(bitmap->hasPixels());
        Canvas canvas(*bitmap);
        for (int32_t width : {1, 3}) {
            canvas.pen.width = width;
            canvas.rectangle(0, 0, 500, 20);
            canvas.moveTo(0, 0);
            canvas.lineTo(400, 10);
            canvas.textOut(0, 0, "21");
        }
        EXPECT_FALSE(bitmap->hasPixels());
    }
    Canvas unbound;
    unbound.rectangle(0, 0, 5, 5);
    unbound.lineTo(3, 3);
    unbound.textOut(0, 0, "1");
}

TEST(Canvas, KeepsItsStateWhenItsBitmapChanges) {
    Bitmap first = whiteBitmap(5, 3);
    Bitmap second = whiteBitmap(5, 3);
    Canvas canvas(first);
    canvas.pen.color = Red;
    canvas.moveTo(0, 1);
    canvas.setBitmap(second);
    canvas.lineTo(4, 1);
    EXPECT_EQ(rows(first), Picture(3, "....."));
    EXPECT_EQ(rows(second), (Picture{".....", "rrrr.", "....."}));
}

}  // namespace
}  // namespace grifograf
