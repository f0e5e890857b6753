#include "bitmap_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "exceptions.h"
#include "save_file.h"

namespace grifograf {

namespace {

constexpr uint16_t BitsPerPixel = 32;
constexpr uint32_t BI_RGB = 0;  // uncompressed

struct BitmapFileHeader {
    static constexpr uint32_t Size = 14;
    uint16_t bfType = 0x4D42;  // "BM"
    uint32_t bfSize = 0;
    uint16_t bfReserved1 = 0;
    uint16_t bfReserved2 = 0;
    uint32_t bfOffBits = 0;
};

// The version 3 info header. A positive biHeight stores the rows bottom row first.
struct BitmapInfoHeader {
    static constexpr uint32_t Size = 40;
    uint32_t biSize = Size;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = BitsPerPixel;
    uint32_t biCompression = BI_RGB;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// The largest bitmap still gives sizes that fit the headers' 32-bit fields.
static_assert(Bitmap::MaxPixels * 4 + BitmapFileHeader::Size + BitmapInfoHeader::Size <=
              UINT32_MAX);

void appendU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void appendU32(std::string& out, uint32_t value) {
    appendU16(out, static_cast<uint16_t>(value & 0xFFFF));
    appendU16(out, static_cast<uint16_t>(value >> 16));
}

void appendI32(std::string& out, int32_t value) {
    appendU32(out, static_cast<uint32_t>(value));
}

// Field by field, in the order of the format, little-endian, no padding.
void append(std::string& out, const BitmapFileHeader& h) {
    appendU16(out, h.bfType);
    appendU32(out, h.bfSize);
    appendU16(out, h.bfReserved1);
    appendU16(out, h.bfReserved2);
    appendU32(out, h.bfOffBits);
}

void append(std::string& out, const BitmapInfoHeader& h) {
    appendU32(out, h.biSize);
    appendI32(out, h.biWidth);
    appendI32(out, h.biHeight);
    appendU16(out, h.biPlanes);
    appendU16(out, h.biBitCount);
    appendU32(out, h.biCompression);
    appendU32(out, h.biSizeImage);
    appendI32(out, h.biXPelsPerMeter);
    appendI32(out, h.biYPelsPerMeter);
    appendU32(out, h.biClrUsed);
    appendU32(out, h.biClrImportant);
}

// A pixel 0x00RRGGBB lies in memory as blue, green, red, 0: the pixel bytes
// of the file. Pixels are copied as they lie.
static_assert(std::endian::native == std::endian::little);

// One row as four bytes a pixel: blue, green, red, 0. The fourth byte is
// written as 0 whatever the bitmap holds there. Blocks of a fixed count let
// the compiler process several pixels an instruction.
void encodeRow(const uint32_t* pixels, int32_t width, char* out) {
    constexpr int32_t Block = 8;
    int32_t x = 0;
    for (; x + Block <= width; x += Block) {
        uint32_t block[Block];
        for (int32_t i = 0; i < Block; ++i) {
            block[i] = pixels[x + i] & 0x00FFFFFF;
        }
        std::memcpy(out + 4 * static_cast<size_t>(x), block, sizeof block);
    }
    for (; x < width; ++x) {
        const uint32_t pixel = pixels[x] & 0x00FFFFFF;
        std::memcpy(out + 4 * static_cast<size_t>(x), &pixel, 4);
    }
}

}  // namespace

std::string EncodeBitmapFile(const Bitmap& bitmap) {
    if (!bitmap.hasPixels()) {
        return {};
    }
    BitmapInfoHeader info;
    info.biWidth = bitmap.width();
    info.biHeight = bitmap.height();
    // Rows are padded to whole 32-bit words; at 32 bits a pixel they need none.
    const uint32_t rowBytes = 4 * ((static_cast<uint32_t>(info.biWidth) * BitsPerPixel + 31) / 32);
    info.biSizeImage = rowBytes * static_cast<uint32_t>(info.biHeight);

    BitmapFileHeader file;
    file.bfOffBits = BitmapFileHeader::Size + BitmapInfoHeader::Size;
    file.bfSize = file.bfOffBits + info.biSizeImage;

    // Each row is encoded into a small buffer that stays in the cache and then
    // appended, so the large buffer is written once and never filled first.
    std::string bytes;
    std::vector<char> row;
    try {
        bytes.reserve(file.bfSize);
        row.resize(rowBytes);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    append(bytes, file);
    append(bytes, info);
    for (int32_t y = info.biHeight - 1; y >= 0; --y) {
        encodeRow(bitmap.scanLine(y), info.biWidth, row.data());
        bytes.append(row.data(), rowBytes);
    }
    return bytes;
}

void SavePictureFile(const std::string& fileName, const Bitmap& bitmap) {
    SaveFileReplacing(fileName, EncodeBitmapFile(bitmap));
}

}  // namespace grifograf
