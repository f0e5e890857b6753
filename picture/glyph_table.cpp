/*
 * Serves the digit glyph table made at build time and sums digit advances into a text's cell
 * width; any character outside '0'..'9' raises Exception through digitGlyph.
 */
#include "glyph_table.h"

#include <string>

#include "exceptions.h"

namespace grifograf {

namespace {
#include "glyph_table.inc"
}  // namespace

const GlyphFont& glyphFont() {
    return TableFont;
}

const Glyph& digitGlyph(char digit) {
    if (digit < '0' || digit > '9') {
        throw Exception("The picture's font has no glyph for \"" + std::string(1, digit) + "\"");
    }
    return DigitGlyphs[digit - '0'];
}

const GlyphPixel* glyphPixels() {
    return GlyphPixels;
}

int32_t glyphTextWidth(std::string_view text) {
    int64_t width64 = 0;
    for (const char c : text) {
        width64 += digitGlyph(c).advance64;
    }
    // Adding 32 before dividing rounds half up: 416 64ths, which is 6.5 pixels, gives 7.
    return static_cast<int32_t>((width64 + 32) / 64);
}

}  // namespace grifograf
