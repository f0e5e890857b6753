#include "bitmap_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "bitmap.h"
#include "file_support.h"

namespace grifograf {
namespace {

using testing::failureOf;
using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

Bitmap makeBitmap(int32_t width, int32_t height) {
    Bitmap bitmap;
    bitmap.setWidth(width);
    bitmap.setHeight(height);
    return bitmap;
}

// Every channel varies from pixel to pixel, with bands of the picture's own
// colours, so that a swapped channel, row or column shows.
Bitmap variedBitmap(int32_t width, int32_t height) {
    Bitmap bitmap = makeBitmap(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t red = (x * 37 + y * 11) & 0xFF;
            const uint32_t green = (x ^ y) & 0xFF;
            const uint32_t blue = (x * 3 + y * 5 + 1) & 0xFF;
            bitmap.setPixel(x, y, red << 16 | green << 8 | blue);
        }
    }
    for (int32_t x = 0; x < width; ++x) {
        bitmap.setPixel(x, 0, ColorWhite);
        bitmap.setPixel(x, 1, ColorSilver);
        bitmap.setPixel(x, height - 1, ColorBlack);
    }
    for (int32_t y = 0; y < height; ++y) {
        bitmap.setPixel(width - 1, y, ColorSilver);
    }
    return bitmap;
}

TEST(encodeBitmapFile, HeadersOfTheDefaultPicture) {
    const std::string file = encodeBitmapFile(makeBitmap(500, 1097));
    const unsigned char expected[54] = {
        0x42, 0x4D,              // bfType "BM"
        0x86, 0x7A, 0x21, 0x00,  // bfSize 2194054
        0x00, 0x00,              // bfReserved1
        0x00, 0x00,              // bfReserved2
        0x36, 0x00, 0x00, 0x00,  // bfOffBits 54
        0x28, 0x00, 0x00, 0x00,  // biSize 40
        0xF4, 0x01, 0x00, 0x00,  // biWidth 500
        0x49, 0x04, 0x00, 0x00,  // biHeight 1097
        0x01, 0x00,              // biPlanes 1
        0x20, 0x00,              // biBitCount 32
        0x00, 0x00, 0x00, 0x00,  // biCompression BiRgb
        0x50, 0x7A, 0x21, 0x00,  // biSizeImage 2194000
        0x00, 0x00, 0x00, 0x00,  // biXPelsPerMeter
        0x00, 0x00, 0x00, 0x00,  // biYPelsPerMeter
        0x00, 0x00, 0x00, 0x00,  // biClrUsed
        0x00, 0x00, 0x00, 0x00,  // biClrImportant
    };
    ASSERT_EQ(file.size(), 2194054u);
    EXPECT_EQ(file.substr(0, 54), std::string(reinterpret_cast<const char*>(expected), 54));
    // A new bitmap is white: FF FF FF 00 in every pixel.
    std::string white;
    for (int i = 0; i < 500 * 1097; ++i) {
        white.append("\xff\xff\xff\x00", 4);
    }
    EXPECT_TRUE(file.compare(54, std::string::npos, white) == 0);
}

TEST(encodeBitmapFile, RowsBottomUpAsBlueGreenRedZero) {
    Bitmap bitmap = makeBitmap(2, 3);
    const uint32_t pixels[3][2] = {
        {0x010203, 0x040506}, {0x070809, 0x0A0B0C}, {0xC0C0C0, 0xFF000000 | 0x0D0E0F}};
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 2; ++x) {
            bitmap.setPixel(x, y, pixels[y][x]);
        }
    }
    const std::string file = encodeBitmapFile(bitmap);
    ASSERT_EQ(file.size(), 54u + 24u);
    // The fourth byte is 0 even where the bitmap's pixel carries a value there.
    EXPECT_EQ(file.substr(54), std::string("\xc0\xc0\xc0\x00\x0f\x0e\x0d\x00"
                                           "\x09\x08\x07\x00\x0c\x0b\x0a\x00"
                                           "\x03\x02\x01\x00\x06\x05\x04\x00",
                                           24));
    EXPECT_EQ(file.substr(18, 8), std::string("\x02\x00\x00\x00\x03\x00\x00\x00", 8));
    EXPECT_EQ(file.substr(34, 4), std::string("\x18\x00\x00\x00", 4));  // biSizeImage 24
    EXPECT_EQ(file.substr(2, 4), std::string("\x4e\x00\x00\x00", 4));   // bfSize 78
}

// Rows are encoded 16 pixels at a time and then pixel by pixel: 19 pixels a
// row take both ways, each pixel with its fourth byte set.
TEST(encodeBitmapFile, TheFourthByteIsZeroInBothWaysOfEncodingARow) {
    Bitmap bitmap = makeBitmap(19, 2);
    std::string expected;
    for (int32_t y = 1; y >= 0; --y) {
        for (int32_t x = 0; x < 19; ++x) {
            const auto red = static_cast<uint32_t>(0x10 + x);
            const auto green = static_cast<uint32_t>(0x40 + y);
            const auto blue = static_cast<uint32_t>(0xA0 + x + y);
            bitmap.setPixel(
                x, y,
                static_cast<uint32_t>(0x80 + 8 * x + y) << 24 | red << 16 | green << 8 | blue);
            expected +=
                {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red), '\0'};
        }
    }
    const std::string file = encodeBitmapFile(bitmap);
    ASSERT_EQ(file.size(), 54u + 152u);
    EXPECT_EQ(file.substr(54), expected);
}

TEST(encodeBitmapFile, AnIndependentReaderSeesTheSamePixels) {
    const struct { int32_t width, height; } sizes[] = {{500, 1097}, {500, 2}, {1, 1}, {7, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Bitmap bitmap = variedBitmap(size.width, size.height);
        const std::string file = encodeBitmapFile(bitmap);
        const QImage image =
            QImage::fromData(QByteArray(file.data(), static_cast<qsizetype>(file.size())), "BMP");
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), size.width);
        ASSERT_EQ(image.height(), size.height);
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, bitmap.pixel(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(encodeBitmapFile, NoPixelsGiveNoBytes) {
    const struct { int32_t width, height; } sizes[] = {{0, 0}, {500, 0}, {0, 1097}, {0, -5}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Bitmap bitmap = makeBitmap(size.width, size.height);
        ASSERT_FALSE(bitmap.hasPixels());
        EXPECT_EQ(encodeBitmapFile(bitmap), "");
    }
}

class SavePictureFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::string path(const std::string& name) const {
        return folder.path().toStdString() + "/" + name;
    }
};

TEST_F(SavePictureFileTest, WritesExactlyTheNameGivenAndTheSameBytesTwice) {
    const Bitmap bitmap = variedBitmap(500, 1097);
    const std::string expected = encodeBitmapFile(bitmap);
    for (const std::string name : {"guitar.bmp", "neck", "гриф.bmp"}) {
        savePictureFile(path(name), bitmap);
        EXPECT_EQ(readFile(path(name)), expected) << name;
        savePictureFile(path(name), bitmap);
        EXPECT_EQ(readFile(path(name)), expected) << name;
    }
    EXPECT_EQ(folderEntries(folder.path().toStdString()),
              (std::vector<std::string>{"guitar.bmp", "neck", "гриф.bmp"}));
}

// The saver is handed the rows in pieces of whole rows, about 64 KiB each: a
// row wider than that is a piece of its own, and the last piece is short.
TEST_F(SavePictureFileTest, EveryWayOfCuttingTheRowsGivesTheSameFile) {
    const struct { int32_t width, height; } sizes[] = {{20000, 3}, {16384, 2}, {3, 5462}, {1, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Bitmap bitmap = variedBitmap(size.width, size.height);
        savePictureFile(path("cut.bmp"), bitmap);
        EXPECT_EQ(readFile(path("cut.bmp")), encodeBitmapFile(bitmap));
    }
}

// A picture without pixels is refused before any file is touched: an empty
// file would replace a good picture, and no viewer opens it.
TEST_F(SavePictureFileTest, PictureWithoutPixelsIsRefusedAndTouchesNoFile) {
    writeFile(path("good.bmp"), "a good picture");
    for (const Bitmap& empty : {makeBitmap(500, 0), makeBitmap(0, 10), Bitmap()}) {
        for (const std::string& name :
             {path("good.bmp"), path("new.bmp"), std::string("/dev/full")}) {
            EXPECT_EQ(failureOf([&] { savePictureFile(name, empty); }),
                      "Cannot save an empty picture");
        }
    }
    EXPECT_EQ(readFile(path("good.bmp")), "a good picture");
    EXPECT_EQ(folderEntries(folder.path().toStdString()), std::vector<std::string>{"good.bmp"});
}

}  // namespace
}  // namespace grifograf
