#pragma once
// The picture control's state: its own width and height (any integer, no
// constraints) and, once the first drawing made one, its bitmap. A widget shows
// it; the calculation sizes it; the drawing paints its bitmap.

#include <cstdint>
#include <functional>
#include <optional>

#include "bitmap.h"
#include "canvas.h"

namespace grifograf {

// The picture control's size before the first drawing.
constexpr int32_t InitialPictureWidth = 270;
constexpr int32_t InitialPictureHeight = 310;

class Image {
public:
    Image(int32_t width, int32_t height) : width_(width), height_(height) {}

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    void setWidth(int32_t width);
    void setHeight(int32_t height);

    // Null until the first drawing.
    const Bitmap* drawnBitmap() const { return bitmap_ ? &*bitmap_ : nullptr; }
    // The picture's bitmap, made empty (0 x 0) where there is none yet.
    Bitmap& bitmapForDrawing();
    // The bitmap's canvas, made with the bitmap where there is none yet. Its
    // pen, brush and font stay from one command to the next.
    Canvas& canvas();
    // What the canvas draws for ColorWindowText (0x00RRGGBB), set without
    // making a bitmap.
    void setWindowTextColor(uint32_t rgb) { canvas_.windowTextColor = rgb; }

    // Called after the size or the pixels changed, so a widget can repaint.
    std::function<void()> onChanged;
    void notifyChanged() const {
        if (onChanged) {
            onChanged();
        }
    }

private:
    int32_t width_;
    int32_t height_;
    std::optional<Bitmap> bitmap_;
    Canvas canvas_;
};

}  // namespace grifograf
