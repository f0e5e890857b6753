#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "glyph_table.h"

namespace grifograf {

namespace {

constexpr uint32_t SystemColorFlag = 0x80000000;
constexpr uint32_t COLOR_WINDOWTEXT = 8;

// Visits the pixels of the one-pixel path from (x0, y0) to (x1, y1): one pixel
// for each step along the longer axis, the other coordinate rounded to the
// nearest pixel with halves going away from the start. The start is visited,
// the end only `withEnd`. Steps that lie more than `reach` pixels outside the
// bitmap's `width` x `height` are skipped without being walked, so even a line
// billions of pixels long costs no more steps than the bitmap is long.
template <typename Visit>
void walkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool withEnd, int64_t reach,
              int64_t width, int64_t height, Visit visit) {
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    const int64_t last = withEnd ? steps : steps - 1;
    if (last < 0) {
        return;
    }
    if (steps == 0) {
        if (x0 >= -reach && x0 < width + reach && y0 >= -reach && y0 < height + reach) {
            visit(x0, y0);
        }
        return;
    }
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const int64_t major0 = alongX ? x0 : y0;
    const int64_t majorStep = (alongX ? dx : dy) > 0 ? 1 : -1;
    const int64_t majorEnd = alongX ? width : height;
    const int64_t minor0 = alongX ? y0 : x0;
    const int64_t minorDelta = alongX ? dy : dx;
    const int64_t minorStep = minorDelta >= 0 ? 1 : -1;
    const int64_t minorEnd = alongX ? height : width;

    // The steps i whose major coordinate major0 + majorStep * i lies in [-reach, majorEnd + reach).
    int64_t first = 0;
    int64_t lastStep = last;
    if (majorStep > 0) {
        first = std::max(first, -reach - major0);
        lastStep = std::min(lastStep, majorEnd + reach - 1 - major0);
    } else {
        first = std::max(first, major0 - (majorEnd + reach - 1));
        lastStep = std::min(lastStep, major0 + reach);
    }
    // The minor offset at step i is floor((2 i |minorDelta| + steps) / (2 steps)):
    // worked out once for the first step, then carried by its remainder, since
    // each step adds 2 |minorDelta| <= 2 steps to the dividend.
    const int64_t divisor = 2 * steps;
    const int64_t increment = 2 * std::llabs(minorDelta);
    const __int128 dividend = static_cast<__int128>(first) * increment + steps;
    int64_t offset = static_cast<int64_t>(dividend / divisor);
    int64_t remainder = static_cast<int64_t>(dividend % divisor);
    for (int64_t i = first; i <= lastStep; ++i) {
        const int64_t minor = minor0 + minorStep * offset;
        if (minor >= -reach && minor < minorEnd + reach) {
            const int64_t major = major0 + majorStep * i;
            if (alongX) {
                visit(major, minor);
            } else {
                visit(minor, major);
            }
        }
        remainder += increment;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++offset;
        }
    }
}

// A wide pen paints a disc around each pixel of its path: the offsets
// (dx, dy) with dx² + dy² <= ((penWidth - 1) / 2)². Returns the largest dx on
// the disc's row dy; with width 3 that is 1 on the centre row and 0 on the
// rows above and below it, so the disc is the pixel and its four neighbours.
int64_t discHalfRun(int64_t penWidth, int64_t dy) {
    const int64_t room = (penWidth - 1) * (penWidth - 1) - 4 * dy * dy;
    auto dx = static_cast<int64_t>(std::sqrt(static_cast<double>(room) / 4));
    while (4 * (dx + 1) * (dx + 1) <= room) {
        ++dx;
    }
    while (dx > 0 && 4 * dx * dx > room) {
        --dx;
    }
    return dx;
}

}  // namespace

uint32_t colorToRgb(uint32_t color, uint32_t windowText) {
    if ((color & SystemColorFlag) == 0) {
        return color & 0xFFFFFF;
    }
    if ((color & 0xFF) == COLOR_WINDOWTEXT) {
        return windowText & 0xFFFFFF;
    }
    return ColorBlack;
}

void Canvas::fill(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t color) {
    const int64_t left = std::max<int64_t>(x1, 0);
    const int64_t right = std::min<int64_t>(x2, bitmap_->width());
    const int64_t top = std::max<int64_t>(y1, 0);
    const int64_t bottom = std::min<int64_t>(y2, bitmap_->height());
    if (left >= right || top >= bottom) {
        return;
    }
    const int64_t count = right - left;
    uint32_t* row = bitmap_->scanLine(static_cast<int32_t>(top)) + left;
    const int64_t stride = bitmap_->width();
    std::fill_n(row, count, color);
    // Long rows are copied from the first, at the speed of a block copy
    // (several times a loop of 4-byte stores); short ones are stored directly.
    constexpr int64_t ShortRow = 16;
    const uint32_t* first = row;
    for (int64_t y = top + 1; y < bottom; ++y) {
        row += stride;
        if (count < ShortRow) {
            std::fill_n(row, count, color);
        } else {
            std::memcpy(row, first, static_cast<size_t>(count) * sizeof(uint32_t));
        }
    }
}

void Canvas::rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (!drawable()) {
        return;
    }
    const int64_t left = std::min(X1, X2);
    const int64_t right = std::max(X1, X2);
    const int64_t top = std::min(Y1, Y2);
    const int64_t bottom = std::max(Y1, Y2);
    const uint32_t fillColor = colorToRgb(brush.color, windowTextColor);
    fill(left, top, right, bottom, fillColor);

    const uint32_t frameColor = colorToRgb(pen.color, windowTextColor);
    if (frameColor == fillColor) {
        return;  // the frame would repaint the fill's own colour
    }
    const int64_t frame = std::max(pen.width, 1);
    fill(left, top, right, std::min(top + frame, bottom), frameColor);
    fill(left, std::max(bottom - frame, top), right, bottom, frameColor);
    fill(left, top, std::min(left + frame, right), bottom, frameColor);
    fill(std::max(right - frame, left), top, right, bottom, frameColor);
}

void Canvas::moveTo(int32_t X, int32_t Y) {
    penX_ = X;
    penY_ = Y;
}

void Canvas::lineTo(int32_t X, int32_t Y) {
    const int32_t fromX = penX_;
    const int32_t fromY = penY_;
    moveTo(X, Y);
    if (!drawable()) {
        return;
    }
    const uint32_t color = colorToRgb(pen.color, windowTextColor);
    const int64_t width = bitmap_->width();
    const int64_t height = bitmap_->height();
    if (pen.width <= 1) {
        walkLine(fromX, fromY, X, Y, false, 0, width, height, [&](int64_t x, int64_t y) {
            bitmap_->scanLine(static_cast<int32_t>(y))[x] = color;
        });
        return;
    }
    const int64_t radius = (int64_t{pen.width} - 1) / 2;
    // Along an axis the discs merge into one run per row of the disc (across a
    // horizontal line) or one block with the caps' rows (along a vertical one).
    if (fromY == Y) {
        const int64_t left = std::min(fromX, X);
        const int64_t right = std::max(fromX, X);
        for (int64_t dy = -radius; dy <= radius; ++dy) {
            const int64_t run = discHalfRun(pen.width, dy);
            fill(left - run, Y + dy, right + run + 1, Y + dy + 1, color);
        }
        return;
    }
    if (fromX == X) {
        const int64_t top = std::min(fromY, Y);
        const int64_t bottom = std::max(fromY, Y);
        fill(X - radius, top, X + radius + 1, bottom + 1, color);
        for (int64_t k = 1; k <= radius; ++k) {
            const int64_t run = discHalfRun(pen.width, k);
            fill(X - run, top - k, X + run + 1, top - k + 1, color);
            fill(X - run, bottom + k, X + run + 1, bottom + k + 1, color);
        }
        return;
    }
    walkLine(fromX, fromY, X, Y, true, radius, width, height, [&](int64_t x, int64_t y) {
        for (int64_t dy = -radius; dy <= radius; ++dy) {
            const int64_t run = discHalfRun(pen.width, dy);
            fill(x - run, y + dy, x + run + 1, y + dy + 1, color);
        }
    });
}

void Canvas::textOut(int32_t X, int32_t Y, const std::string& text) {
    if (!drawable()) {
        return;
    }
    const int64_t width = textWidth(text);
    fill(X, Y, int64_t{X} + width, int64_t{Y} + glyphFont().height,
         colorToRgb(brush.color, windowTextColor));
    const uint32_t color = colorToRgb(font.color, windowTextColor);
    const GlyphPixel* pixels = glyphPixels();
    int64_t advance64 = 0;
    for (const char c : text) {
        const Glyph& glyph = digitGlyph(c);
        const int64_t left = int64_t{X} + glyphLeft(advance64);
        for (const GlyphPixel* ink = pixels + glyph.first;
             ink != pixels + glyph.first + glyph.count; ++ink) {
            const int64_t x = left + ink->x;
            const int64_t y = int64_t{Y} + ink->y;
            if (x >= 0 && y >= 0 && x < bitmap_->width() && y < bitmap_->height()) {
                bitmap_->scanLine(static_cast<int32_t>(y))[x] = color;
            }
        }
        advance64 += glyph.advance64;
    }
}

int32_t Canvas::textWidth(const std::string& text) const {
    return glyphTextWidth(text);
}

int32_t Canvas::textHeight(const std::string& text) const {
    glyphTextWidth(text);  // the same refusal of a character with no glyph
    return glyphFont().height;
}

}  // namespace grifograf
