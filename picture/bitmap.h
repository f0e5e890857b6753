#pragma once
// A true-colour bitmap, 32 bits a pixel, each pixel 0x00RRGGBB (in memory:
// blue, green, red, 0 — the layout of QImage::Format_RGB32 and of a 32-bit BMP).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace grifograf {

constexpr uint32_t ColorWhite = 0xFFFFFF;
constexpr uint32_t ColorSilver = 0xC0C0C0;
constexpr uint32_t ColorBlack = 0x000000;

class Bitmap {
public:
    // The most pixels a bitmap may hold: 2^26 pixels, 256 MiB. A larger size
    // raises EOutOfResources instead of exhausting memory.
    static constexpr int64_t MaxPixels = int64_t{1} << 26;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // False while either dimension is 0: such a bitmap holds no pixels.
    bool hasPixels() const { return pixels_ != nullptr; }

    Bitmap() = default;
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;

    // Setting the current value does nothing. Another value makes a new bitmap
    // that keeps the old pixels in its top-left corner and is white elsewhere.
    // A 0 dimension makes no pixels and is no error; a negative one, or a size
    // beyond MaxPixels, raises EOutOfResources and leaves the bitmap as it was.
    void setWidth(int32_t width);
    void setHeight(int32_t height);

    // Pixels outside the bitmap read as white and are never written.
    uint32_t pixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, uint32_t color);
    bool contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // Row y, width() pixels; rows follow each other top to bottom.
    uint32_t* scanLine(int32_t y) { return pixels_.get() + static_cast<size_t>(y) * width_; }
    const uint32_t* scanLine(int32_t y) const {
        return pixels_.get() + static_cast<size_t>(y) * width_;
    }

private:
    void resize(int32_t width, int32_t height);

    struct Free {
        void operator()(uint32_t* pixels) const { std::free(pixels); }
    };
    // Held with malloc so that a change of height alone can realloc in place:
    // the rows of the top-left corner stay where they are, and a large
    // picture is never held twice while it grows or shrinks.
    using Pixels = std::unique_ptr<uint32_t[], Free>;

    int32_t width_ = 0;
    int32_t height_ = 0;
    Pixels pixels_;
};

}  // namespace grifograf
