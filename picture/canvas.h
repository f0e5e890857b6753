#pragma once
// Drawing on a bitmap with a pen, a brush and a font, under fixed raster rules:
//
//   Pen, Brush, Font (kept between operations) ──► Rectangle / moveTo / lineTo / textOut
//     ──► pixels of the bitmap, each left alone or set to one colour
//
// No operation blends or smooths, and every operation is clipped to the bitmap:
// on a bitmap with no pixels each one does nothing, without error. Text is
// drawn from the glyph table of the picture's font (glyph_table.h): no font of
// the system is read.

#include <cstdint>
#include <string>

#include "bitmap.h"

namespace grifograf {

// The system's window-text colour. A colour with the top bit set names a system
// colour and is looked up when it is drawn.
constexpr uint32_t ColorWindowText = 0x80000008;

// The 0x00RRGGBB value of a colour: the window-text colour is `windowText`
// (0x00RRGGBB), any other system colour black.
uint32_t colorToRgb(uint32_t color, uint32_t windowText);

struct CanvasPen {
    uint32_t color = ColorBlack;
    int32_t width = 1;
};

struct CanvasBrush {
    uint32_t color = ColorWhite;
};

// The picture's font is fixed (picture_font.h); only its colour is chosen.
struct CanvasFont {
    uint32_t color = ColorWindowText;
};

class Canvas {
public:
    Canvas() = default;
    explicit Canvas(Bitmap& bitmap) : bitmap_(&bitmap) {}

    // The bitmap drawn on; the pen, brush, font and current position stay.
    void setBitmap(Bitmap& bitmap) { bitmap_ = &bitmap; }

    // Each takes effect from the next drawing operation on.
    CanvasPen pen;
    CanvasBrush brush;
    CanvasFont font;
    // What ColorWindowText stands for, 0x00RRGGBB: the program's window-text
    // colour, handed in by whoever draws (black unless told).
    uint32_t windowTextColor = ColorBlack;

    // Fills every pixel with X1 <= x < X2 and Y1 <= y < Y2 with the brush and
    // frames that area with the pen, pen.width pixels thick inside its edge; so
    // with a one-pixel pen of the brush's colour exactly that area takes that
    // colour, and column X2 and row Y2 stay untouched. Reversed corners are
    // normalised first: a rectangle from X1 to X2 < X1 covers X2 <= x < X1, and
    // likewise in y. The current position is neither used nor moved.
    void rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

    // Makes (X, Y) the current position; paints nothing.
    void moveTo(int32_t X, int32_t Y);

    // Draws from the current position to (X, Y), which becomes the current one.
    // A one-pixel pen paints its start pixel and leaves out its end pixel, so a
    // chain of lineTo calls paints each joint once and leaves out only the
    // chain's last point; where the ideal path passes midway between two
    // pixels, the one farther from the start is taken. A wider pen paints the
    // same path with both end points, each pixel widened to a disc of diameter
    // pen.width: with width 3, the pixel and its four neighbours, so a
    // horizontal line on row y covers rows y-1..y+1 from start to end and its
    // round caps reach one pixel past each end on row y (a vertical line
    // likewise in columns x-1..x+1).
    void lineTo(int32_t X, int32_t Y);

    // Fills the text's cell, textWidth x textHeight with its top-left corner at
    // (X, Y), with the brush, then sets the glyphs' pixels to the font colour;
    // glyphs reaching outside the cell are not cut at its edge.
    void textOut(int32_t X, int32_t Y, const std::string& text);

    // The sum of the text's character advances and the font's cell height.
    // Text is digits only: measuring any other character (or drawing one on a
    // bitmap with pixels) raises Exception.
    int32_t textWidth(const std::string& text) const;
    int32_t textHeight(const std::string& text) const;

private:
    // Sets the pixels x1 <= x < x2, y1 <= y < y2 that lie inside the bitmap.
    void fill(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t color);
    bool drawable() const { return bitmap_ != nullptr && bitmap_->hasPixels(); }

    Bitmap* bitmap_ = nullptr;
    int32_t penX_ = 0;
    int32_t penY_ = 0;
};

}  // namespace grifograf
