#include "bitmap.h"

#include <algorithm>

#include "exceptions.h"

namespace grifograf {

void Bitmap::setWidth(int32_t width) {
    if (width != width_) {
        resize(width, height_);
    }
}

void Bitmap::setHeight(int32_t height) {
    if (height != height_) {
        resize(width_, height);
    }
}

void Bitmap::resize(int32_t width, int32_t height) {
    if (width == 0 || height == 0) {
        width_ = width;
        height_ = height;
        pixels_.clear();
        pixels_.shrink_to_fit();
        return;
    }
    if (width < 0 || height < 0 || int64_t{width} * height > MaxPixels) {
        throw EOutOfResources();
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), clWhite);
    const int32_t keepWidth = std::min(width, width_);
    const int32_t keepHeight = std::min(height, height_);
    for (int32_t y = 0; y < keepHeight; ++y) {
        std::copy_n(scanLine(y), keepWidth, pixels.data() + static_cast<size_t>(y) * width);
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

uint32_t Bitmap::pixel(int32_t x, int32_t y) const {
    return contains(x, y) ? scanLine(y)[x] : clWhite;
}

void Bitmap::setPixel(int32_t x, int32_t y, uint32_t color) {
    if (contains(x, y)) {
        scanLine(y)[x] = color;
    }
}

}  // namespace grifograf
