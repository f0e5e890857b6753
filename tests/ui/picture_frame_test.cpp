// The picture control as a widget: its size follows the control's own size,
// it paints the bitmap unscaled from its top-left corner, and the frame's
// extent ends at its edges.

#include "picture_frame.h"

#include <QScrollBar>

#include "ui_test_support.h"

namespace grifograf::test {
namespace {

TEST(PictureView, PaintsTheBitmapUnscaledFromItsTopLeftCorner) {
    PictureFrame frame;
    frame.resize(200, 200);
    auto* image = new PictureView(270, 310);
    frame.holdImage(image, 11, 11);
    EXPECT_EQ(image->cursor().shape(), Qt::CrossCursor);
    // The frame's widget is the control's size plus the 11-pixel offsets: 270+11 = 281 wide and
    // 310+11 = 321 high.
    EXPECT_EQ(frame.widget()->size(), QSize(281, 321));

    // A bitmap smaller than the control, with a pattern no scaling keeps.
    Bitmap& bitmap = image->image().bitmapForDrawing();
    bitmap.setWidth(7);
    bitmap.setHeight(5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Odd cells are black and even cells get a colour unique to their position, so any
            // scaling or shift of the bitmap would change at least one compared pixel.
            bitmap.setPixel(x, y, (x + y) % 2 ? ColorBlack : 0x123456 + x * 0x10 + y);
        }
    }
    // The control is set two columns and one row larger than the 7 by 5 bitmap, so those edge
    // pixels must show the background instead.
    image->image().setWidth(9);
    image->image().setHeight(6);
    EXPECT_EQ(image->size(), QSize(9, 6));
    // 9+11 = 20 and 6+11 = 17: the frame's widget follows the control's new size.
    EXPECT_EQ(frame.widget()->size(), QSize(20, 17));

    QPalette palette = frame.palette();
    // The Button colour is the background the test expects wherever the bitmap does not reach.
    palette.setColor(QPalette::Button, QColor(0xAB, 0xCD, 0xEF));
    frame.setPalette(palette);
    frame.show();
    const QImage shown = frame.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            const uint32_t expected = x < 7 && y < 5 ? bitmap.pixel(x, y) : 0xABCDEF;
            // Pixels are read at 11+x, 11+y because the control sits at the frame's offset inside
            // the grabbed widget; only the low 24 colour bits are compared.
            EXPECT_EQ(shown.pixel(11 + x, 11 + y) & 0xFFFFFF, expected) << x << "," << y;
        }
    }
}

TEST(PictureView, TakesNoNegativeOrOversizedWidgetSize) {
    PictureFrame frame;
    auto* image = new PictureView(270, 310);
    frame.holdImage(image, 11, 11);
    struct Case {
        int32_t width, height;
        QSize widget, extent;
    };
    const Case cases[] = {
        {500, -197, {500, 0}, {511, 0}},
        {-20, 5, {0, 5}, {0, 16}},
        {500, 2147483647, {500, QWIDGETSIZE_MAX}, {511, QWIDGETSIZE_MAX}},
        {500, 1097, {500, 1097}, {511, 1108}},
    };
    for (const Case& c : cases) {
        image->image().setWidth(c.width);
        image->image().setHeight(c.height);
        // The control keeps the height as set, even a negative one; only the widget's size is
        // clamped, to 0 below and to QWIDGETSIZE_MAX above.
        EXPECT_EQ(image->image().height(), c.height);
        EXPECT_EQ(image->size(), c.widget) << c.width << " x " << c.height;
        // The extent is the set size plus 11, clamped the same way: a height of -197 gives -186
        // and so 0, and a width of -20 gives -9 and so 0.
        EXPECT_EQ(frame.widget()->size(), c.extent) << c.width << " x " << c.height;
    }
}

TEST(PictureView, FrameExtentFollowsTheControlsOwnSizeWhileTheWidgetSizeStays) {
    PictureFrame frame;
    auto* image = new PictureView(500, -197);
    frame.holdImage(image, 11, 11);
    ASSERT_EQ(frame.widget()->size(), QSize(511, 0));
    // Negative and zero heights all give a widget 0 high, yet different extents.
    image->image().setHeight(0);
    EXPECT_EQ(image->size(), QSize(500, 0));
    // A height of 0 and a height of -197 both leave the widget 0 high, but the extent is 0+11 = 11
    // here against 0 before.
    EXPECT_EQ(frame.widget()->size(), QSize(511, 11));
    image->image().setHeight(-5);
    // -5+11 = 6, so the extent still follows the negative height.
    EXPECT_EQ(frame.widget()->size(), QSize(511, 6));
    image->image().setWidth(-5);
    image->image().setWidth(-20);
    EXPECT_EQ(image->size(), QSize(0, 0));
    // Only the last width counts: -20+11 = -9 clamps to 0, while the extent's height stays 6.
    EXPECT_EQ(frame.widget()->size(), QSize(0, 6));
}

TEST(PictureView, ShowsNothingBeforeTheFirstDrawing) {
    PictureFrame frame;
    auto* image = new PictureView(4, 3);
    frame.holdImage(image, 0, 0);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Button, QColor(0x10, 0x20, 0x30));
    frame.setPalette(palette);
    frame.show();
    // No bitmap has been drawn yet, so the grab below must show only the palette's Button colour.
    ASSERT_EQ(image->image().drawnBitmap(), nullptr);
    const QImage shown = frame.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, 0x102030u);
        }
    }
}

}  // namespace
}  // namespace grifograf::test
