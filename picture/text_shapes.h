#pragma once
// The fret numbers' glyphs, made through Qt's font engine: each text is drawn
// once, monochrome, into a scratch image; what is kept is plain data (its cell
// and the pixels its glyphs cover), so that drawing it again needs no Qt at all.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace grifograf {

// A text as the font draws it: the size of its text cell (the sum of the
// character advances by the font's cell height) and the pixels of its glyphs,
// relative to the cell's top-left corner. Glyphs may reach outside the cell.
struct TextShape {
    struct Pixel {
        int32_t x;
        int32_t y;
    };
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Pixel> ink;
};

// The shapes of the texts of one font, each made on first use and kept.
class TextShapes {
public:
    // The font is asked for by name at `pointSize` points of the screen's
    // logical vertical dots per inch (96 where there is no screen), regular,
    // without smoothing or kerning; fontconfig substitutes a face it lacks.
    // Needs a QGuiApplication; without one raises EInvalidOperation.
    const TextShape& shape(const std::string& fontName, int32_t pointSize, const std::string& text);

private:
    std::string fontName_;
    int32_t pixelSize_ = 0;
    std::map<std::string, TextShape, std::less<>> shapes_;
};

// The character height in pixels of a font of `pointSize` points on the
// screen: pointSize × dots per inch / 72, to the nearest pixel.
int32_t fontPixelSize(int32_t pointSize);

}  // namespace grifograf
