#include "bitmap_file.h"

#include <algorithm>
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
constexpr uint32_t BiRgb = 0;  // uncompressed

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
    uint32_t biCompression = BiRgb;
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

// Hands the file on in pieces: both headers, then the rows bottom row first,
// a block of rows at a time, so that no piece holds the whole picture.
void writeBitmapFile(const Bitmap& bitmap, const ContentSink& sink) {
    if (!bitmap.hasPixels()) {
        return;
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

    std::string headers;
    append(headers, file);
    append(headers, info);
    sink(headers);

    // About 256 KiB a block: few writes, and a buffer that stays small.
    const int32_t blockRows = std::max<int32_t>(1, static_cast<int32_t>((256 << 10) / rowBytes));
    std::vector<char> block;
    try {
        block.resize(static_cast<size_t>(rowBytes) *
                     static_cast<size_t>(std::min(blockRows, info.biHeight)));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    int32_t y = info.biHeight - 1;
    while (y >= 0) {
        size_t used = 0;
        for (int32_t n = 0; n < blockRows && y >= 0; ++n, --y) {
            encodeRow(bitmap.scanLine(y), info.biWidth, block.data() + used);
            used += rowBytes;
        }
        sink(std::string_view(block.data(), used));
    }
}

}  // namespace

std::string encodeBitmapFile(const Bitmap& bitmap) {
    std::string bytes;
    try {
        if (bitmap.hasPixels()) {
            bytes.reserve(BitmapFileHeader::Size + BitmapInfoHeader::Size +
                          4 * static_cast<size_t>(bitmap.width()) *
                              static_cast<size_t>(bitmap.height()));
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    writeBitmapFile(bitmap, [&bytes](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

void savePictureFile(const std::string& fileName, const Bitmap& bitmap) {
    if (!bitmap.hasPixels()) {
        throw Exception(EmptyPictureMessage);
    }
    saveFileReplacing(fileName,
                      [&bitmap](const ContentSink& sink) { writeBitmapFile(bitmap, sink); });
}

}  // namespace grifograf
