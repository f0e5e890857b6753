#pragma once
// The font of the picture's fret numbers: asked for by name at a point size
// and drawn at the picture's own 96 dots per inch, whatever the screen. Its
// digits are kept in a glyph table made at build time from Qt's drawing of
// this font (glyph_table_generator.cpp), so drawing a picture needs no font.

#include <cmath>
#include <cstdint>

namespace grifograf {

constexpr const char* PictureFontName = "MS Sans Serif";
constexpr int32_t PictureFontPointSize = 8;
constexpr int32_t PictureDotsPerInch = 96;

// The character height in pixels of the picture's font of `pointSize` points:
// pointSize × 96 / 72, to the nearest pixel (11 for 8 points).
inline int32_t pictureFontPixelSize(int32_t pointSize) {
    return static_cast<int32_t>(std::lround(pointSize * double{PictureDotsPerInch} / 72));
}

}  // namespace grifograf
