#include "image.h"

namespace grifograf {

void Image::setWidth(int32_t width) {
    width_ = width;
    notifyChanged();
}

void Image::setHeight(int32_t height) {
    height_ = height;
    notifyChanged();
}

Bitmap& Image::bitmapForDrawing() {
    if (!bitmap_) {
        bitmap_.emplace();
    }
    return *bitmap_;
}

Canvas& Image::canvas() {
    // Bound on every use, so that a copied or moved image draws on its own bitmap.
    canvas_.setBitmap(bitmapForDrawing());
    return canvas_;
}

}  // namespace grifograf
