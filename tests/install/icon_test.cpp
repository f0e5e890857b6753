// The window's icon: the PNG sizes in data/icons.qrc, read by Qt with no
// image plugin.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "program_icon.h"

namespace {

using grifograf::ProgramIconSizes;

// The icon is read before the window is shown: no image-format plugin may be
// loaded for it (first in this file, as the other tests read PNGs the way
// that loads them).
TEST(WindowIcon, LoadsNoImageFormatPlugin) {
    const QIcon icon = grifograf::programIcon();
    ASSERT_FALSE(icon.isNull());
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("/imageformats/")) << mapped.constData();
}

TEST(WindowIcon, HasEverySizeAtItsOwnSize) {
    const QIcon icon = grifograf::programIcon();
    QList<QSize> expected;
    for (const int size : ProgramIconSizes) {
        expected.append(QSize(size, size));
    }
    EXPECT_EQ(icon.availableSizes(), expected);
    for (const int size : ProgramIconSizes) {
        const QImage image(QStringLiteral(":/icons/grifograf-%1.png").arg(size));
        ASSERT_FALSE(image.isNull()) << size;
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size));
    }
}

// At 32 and 256 pixels every edge falls on a whole pixel, so the board, the nut
// and the tile show the picture's exact colours.
TEST(WindowIcon, UsesThePictureColours) {
    struct Probe {
        int size, x, y;
        QRgb colour;
    };
    constexpr Probe probes[] = {
        {32, 16, 6, 0xFF000000},      // the nut
        {32, 7, 12, 0xFFC0C0C0},      // the board left of the first string
        {32, 16, 3, 0xFFFFFFFF},      // the tile above the nut
        {32, 0, 0, 0x00000000},       // outside the tile
        {256, 128, 52, 0xFF000000},   // the nut
        {256, 60, 100, 0xFFC0C0C0},   // the board left of the first string
        {256, 128, 123, 0xFF000000},  // the first fret
        {256, 128, 30, 0xFFFFFFFF},   // the tile above the nut
    };
    for (const Probe& p : probes) {
        const QImage image = grifograf::programIcon().pixmap(p.size).toImage().convertToFormat(
            QImage::Format_ARGB32);
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.size << " at " << p.x << "," << p.y;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
