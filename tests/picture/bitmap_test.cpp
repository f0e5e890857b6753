/*
 * Tests the Bitmap pixel store, whose pixels exist only while both sides are non-zero and start
 * white. Changing a side keeps the old pixels in the top-left corner and makes the new ones white.
 * The helper numbered gives each pixel a value that encodes its position, so expectCarriedOver can
 * tell where a kept pixel came from. Refused sizes throw EOutOfResources and keep the height and
 * old pixels, and copies hold rows of their own.
 */
#include "bitmap.h"

#include <gtest/gtest.h>

#include "exceptions.h"

namespace grifograf {
namespace {

// A bitmap whose every pixel tells where it is: 0x00YYXX.
Bitmap numbered(int32_t width, int32_t height) {
    Bitmap bitmap;
    bitmap.setWidth(width);
    bitmap.setHeight(height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // With x and y below 256 each byte holds one coordinate: pixel (3, 2) gets 0x0203.
            bitmap.setPixel(x, y, static_cast<uint32_t>(y << 8 | x));
        }
    }
    return bitmap;
}

// Pixels of the old picture stay in the top-left corner; new ones are white.
void expectCarriedOver(const Bitmap& bitmap, int32_t oldWidth, int32_t oldHeight) {
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            const uint32_t expected =
                x < oldWidth && y < oldHeight ? static_cast<uint32_t>(y << 8 | x) : ColorWhite;
            ASSERT_EQ(bitmap.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(Bitmap, FirstBitmapStartsWhiteOnceBothSidesAreSet) {
    Bitmap bitmap;
    bitmap.setWidth(500);
    EXPECT_FALSE(bitmap.hasPixels());
    EXPECT_EQ(bitmap.width(), 500);
    bitmap.setHeight(3);
    ASSERT_TRUE(bitmap.hasPixels());
    for (int32_t x : {0, 250, 499}) {
        EXPECT_EQ(bitmap.pixel(x, 2), ColorWhite);
    }
}

TEST(Bitmap, NewSizesKeepTheOldPixelsTopLeft) {
    const struct {
        int32_t width, height;
    } sizes[] = {{6, 9}, {6, 2}, {9, 4}, {3, 4}, {8, 7}, {2, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The height changes before the width, so each case passes through a mixed size (for {2,
        // 1}: 6x1, then 2x1), and both steps must keep the top-left pixels.
        Bitmap bitmap = numbered(6, 4);
        bitmap.setHeight(size.height);
        bitmap.setWidth(size.width);
        EXPECT_EQ(bitmap.width(), size.width);
        EXPECT_EQ(bitmap.height(), size.height);
        expectCarriedOver(bitmap, std::min(6, size.width), std::min(4, size.height));
    }
}

TEST(Bitmap, SettingTheCurrentSizeChangesNothing) {
    Bitmap bitmap = numbered(5, 3);
    // An unchanged row address shows that resizing to the same sides did not reallocate.
    const uint32_t* before = bitmap.scanLine(0);
    bitmap.setWidth(5);
    bitmap.setHeight(3);
    EXPECT_EQ(bitmap.scanLine(0), before);
    expectCarriedOver(bitmap, 5, 3);
}

TEST(Bitmap, ZeroSidesHoldNoPixelsAndDrawingDoesNothing) {
    Bitmap bitmap = numbered(5, 3);
    bitmap.setHeight(0);
    EXPECT_FALSE(bitmap.hasPixels());
    bitmap.setPixel(0, 0, ColorBlack);
    EXPECT_EQ(bitmap.pixel(0, 0), ColorWhite);
    // Height 0 dropped every pixel, so this makes a fresh all-white 5x2 bitmap.
    bitmap.setHeight(2);  // a new bitmap: nothing is left to carry over
    expectCarriedOver(bitmap, 0, 0);
}

TEST(Bitmap, RefusedSizesLeaveTheBitmapAsItWas) {
    const struct {
        int32_t width, height;
    } refused[] = {{5, -1}, {-500, 3}, {500, 134218}, {5, INT32_MAX}};
    for (const auto& size : refused) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Bitmap bitmap = numbered(5, 3);
        try {
            bitmap.setWidth(size.width);
            bitmap.setHeight(size.height);
            ADD_FAILURE() << "accepted";
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.message(), "Out of system resources");
        }
        EXPECT_EQ(bitmap.height(), 3);
        // The width may already hold an accepted first side (500 for {500, 134218}), so only the
        // old five columns keep numbered pixels and the rest must be white.
        expectCarriedOver(bitmap, std::min(5, bitmap.width()), 3);
    }
}

TEST(Bitmap, CopiesAreDeep) {
    const Bitmap original = numbered(4, 2);
    Bitmap copy = original;
    copy.setPixel(1, 1, ColorBlack);
    EXPECT_EQ(original.pixel(1, 1), 0x0101u);
    copy = original;
    EXPECT_EQ(copy.pixel(1, 1), 0x0101u);
    // Different row addresses show the assignment gave the copy its own storage.
    EXPECT_NE(copy.scanLine(0), original.scanLine(0));
}

}  // namespace
}  // namespace grifograf
