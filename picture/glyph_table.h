#pragma once
// The glyphs of the fret numbers: the ten digits of the picture's font
// (picture_font.h), made at build time from Qt's own drawing of it and kept as
// plain data, so the picture is the same with any fonts installed or none,
// under any fontconfig and any DPI setting.

#include <cstdint>
#include <string_view>

namespace grifograf {

// The face the table was made from and its cell: every text's cell is the
// font's height tall; ascent + descent as the font reports them.
struct GlyphFont {
    const char* family;
    int32_t pixelSize;
    int32_t height;
    int32_t ascent;
    int32_t descent;
};

// One pixel of a glyph's ink, relative to the top-left corner of its cell.
// Ink may lie outside the cell.
struct GlyphPixel {
    int8_t x;
    int8_t y;
};

// A digit: its advance in 64ths of a pixel and its ink, `count` pixels of
// glyphPixels() from `first`.
struct Glyph {
    int32_t advance64;
    uint16_t first;
    uint16_t count;
};

const GlyphFont& glyphFont();

// The glyph of a character '0'..'9'; any other character raises Exception
// (the picture draws numbers only).
const Glyph& digitGlyph(char digit);
const GlyphPixel* glyphPixels();

// The width of the text's cell: the sum of its characters' advances, to the
// nearest pixel.
int32_t glyphTextWidth(std::string_view text);

// Where the k-th character's glyph of a text stands: the sum of the advances
// before it, in 64ths of a pixel, taken down to a whole pixel (as Qt places
// them: "10" has its "0" 6 pixels right of its "1", not 7).
inline int64_t glyphLeft(int64_t advance64Before) {
    return advance64Before >= 0 ? advance64Before / 64 : -((-advance64Before + 63) / 64);
}

}  // namespace grifograf
