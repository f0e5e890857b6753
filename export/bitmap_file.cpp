#include "bitmap_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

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

// Sixteen pixels, as one vector of the compiler's: it splits the operations
// into as many as the processor's registers need.
using PixelBlock = uint32_t __attribute__((vector_size(64)));

// On x86-64 the encoding is compiled for each width of vector register and
// the processor's own is chosen when the program starts; the same operations
// on the same pixels, so the same bytes everywhere.
#if defined(__x86_64__) && defined(__linux__)
#define GRIFOGRAF_EACH_VECTOR_WIDTH __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define GRIFOGRAF_EACH_VECTOR_WIDTH
#endif

// One row as four bytes a pixel: blue, green, red, 0. The fourth byte is
// written as 0 whatever the bitmap holds there.
GRIFOGRAF_EACH_VECTOR_WIDTH void encodeRow(const uint32_t* pixels, int32_t width, char* out) {
    constexpr int32_t Block = sizeof(PixelBlock) / 4;
    int32_t x = 0;
    for (; x + Block <= width; x += Block) {
        PixelBlock block;
        std::memcpy(&block, pixels + x, sizeof block);
        block &= 0x00FFFFFF;
        std::memcpy(out + 4 * static_cast<size_t>(x), &block, sizeof block);
    }
    for (; x < width; ++x) {
        const uint32_t pixel = pixels[x] & 0x00FFFFFF;
        std::memcpy(out + 4 * static_cast<size_t>(x), &pixel, 4);
    }
}

// Both headers of a bitmap with pixels, and the size of one row in the file.
struct BitmapHeaders {
    BitmapFileHeader file;
    BitmapInfoHeader info;
    uint32_t rowBytes = 0;
};

BitmapHeaders headersOf(const Bitmap& bitmap) {
    BitmapHeaders h;
    h.info.biWidth = bitmap.width();
    h.info.biHeight = bitmap.height();
    // Rows are padded to whole 32-bit words; at 32 bits a pixel they need none.
    h.rowBytes = 4 * ((static_cast<uint32_t>(h.info.biWidth) * BitsPerPixel + 31) / 32);
    h.info.biSizeImage = h.rowBytes * static_cast<uint32_t>(h.info.biHeight);
    h.file.bfOffBits = BitmapFileHeader::Size + BitmapInfoHeader::Size;
    h.file.bfSize = h.file.bfOffBits + h.info.biSizeImage;
    return h;
}

std::string reservedBytes(size_t size) {
    std::string bytes;
    try {
        bytes.reserve(size);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    return bytes;
}

// Appends `rows` rows of the file, going up from row `y` (the file stores the
// bottom row first), each encoded straight into `out`'s own memory: one pass
// over the pixels. `out` has the room reserved, so nothing before them moves.
void appendRows(std::string& out, const Bitmap& bitmap, const BitmapHeaders& h, int32_t y,
                int32_t rows) {
    for (int32_t n = 0; n < rows; ++n, --y) {
        const size_t at = out.size();
        out.append(h.rowBytes, '\0');
        encodeRow(bitmap.scanLine(y), h.info.biWidth, out.data() + at);
    }
}

// The headers followed by the rows bottom row first, in pieces of about the
// saver's chunk of 64 KiB, so that no piece holds the whole picture.
void writeBitmapFile(const Bitmap& bitmap, const ContentSink& sink) {
    const BitmapHeaders h = headersOf(bitmap);
    const int32_t blockRows = std::max<int32_t>(1, static_cast<int32_t>((64 << 10) / h.rowBytes));
    std::string block = reservedBytes(static_cast<size_t>(h.rowBytes) *
                                      static_cast<size_t>(std::min(blockRows, h.info.biHeight)));
    append(block, h.file);
    append(block, h.info);
    sink(block);
    for (int32_t y = h.info.biHeight - 1; y >= 0; y -= blockRows) {
        block.clear();
        appendRows(block, bitmap, h, y, std::min(blockRows, y + 1));
        sink(block);
    }
}

}  // namespace

std::string encodeBitmapFile(const Bitmap& bitmap) {
    if (!bitmap.hasPixels()) {
        return {};
    }
    const BitmapHeaders h = headersOf(bitmap);
    std::string bytes = reservedBytes(h.file.bfSize);
    append(bytes, h.file);
    append(bytes, h.info);
    appendRows(bytes, bitmap, h, h.info.biHeight - 1, h.info.biHeight);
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
