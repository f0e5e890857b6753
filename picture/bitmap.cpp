/*
 * Holds the pixels in a malloc block so that a change of height alone can be done with realloc.
 * Every resize ends one of three ways: a zero dimension drops the buffer, the same width grows or
 * shrinks the buffer in place and whitens any new rows, and any other change builds a fresh white
 * buffer and copies the old top-left corner into it row by row. Copying duplicates the buffer, and
 * copy assignment builds the copy before moving it in.
 */
#include "bitmap.h"

#include <algorithm>
#include <cstring>

#include "exceptions.h"

namespace grifograf {

namespace {

size_t byteCount(int32_t width, int32_t height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
}

}  // namespace

// A source with no pixels copies only its dimensions and allocates nothing.
Bitmap::Bitmap(const Bitmap& other) : width_(other.width_), height_(other.height_) {
    if (other.pixels_) {
        const size_t bytes = byteCount(width_, height_);
        pixels_.reset(static_cast<uint32_t*>(std::malloc(bytes)));
        if (!pixels_) {
            throw EOutOfResources();
        }
        std::memcpy(pixels_.get(), other.pixels_.get(), bytes);
    }
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        // If allocation fails here, the throw happens before `*this` is touched.
        Bitmap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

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
        pixels_.reset();
        return;
    }
    // The product is taken in 64 bits: 10000 x 10000 is 100,000,000, which exceeds MaxPixels
    // (67,108,864) and throws before any allocation.
    if (width < 0 || height < 0 || int64_t{width} * height > MaxPixels) {
        throw EOutOfResources();
    }
    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels_ && width == width_) {
        // Same width: the kept rows are a prefix of the buffer.
        auto* grown = static_cast<uint32_t*>(std::realloc(pixels_.get(), byteCount(width, height)));
        if (grown == nullptr) {
            throw EOutOfResources();  // realloc left the old pixels as they were
        }
        (void)pixels_.release();
        pixels_.reset(grown);
        // With width 500 and height raised from 300 to 400, kept is 150,000 pixels and rows 300 to
        // 399 are whitened.
        const size_t kept =
            static_cast<size_t>(width) * static_cast<size_t>(std::min(height, height_));
        std::fill(grown + kept, grown + total, ColorWhite);
        height_ = height;
        return;
    }
    Pixels pixels(static_cast<uint32_t*>(std::malloc(byteCount(width, height))));
    if (!pixels) {
        throw EOutOfResources();
    }
    std::fill(pixels.get(), pixels.get() + total, ColorWhite);
    const int32_t keepWidth = std::min(width, width_);
    // With no old buffer (a dimension was 0) nothing is read, so scanLine is never used on a null
    // buffer.
    const int32_t keepHeight = pixels_ ? std::min(height, height_) : 0;
    for (int32_t y = 0; y < keepHeight; ++y) {
        std::copy_n(scanLine(y), keepWidth, pixels.get() + static_cast<size_t>(y) * width);
    }
    // The members change only after the allocation has succeeded, so a throw leaves the bitmap as
    // it was.
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

uint32_t Bitmap::pixel(int32_t x, int32_t y) const {
    return contains(x, y) ? scanLine(y)[x] : ColorWhite;
}

void Bitmap::setPixel(int32_t x, int32_t y, uint32_t color) {
    if (contains(x, y)) {
        scanLine(y)[x] = color;
    }
}

}  // namespace grifograf
