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

Bitmap& Image::PictureBitmap() {
    if (!bitmap_) {
        bitmap_.emplace();
    }
    return *bitmap_;
}

}  // namespace grifograf
