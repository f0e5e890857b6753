// Writes the glyph table of the picture's fret numbers, taken from Qt's own
// drawing at build time, so that the picture needs no font when it is drawn:
//
//   PictureFontName at pictureFontPixelSize(PictureFontPointSize) pixels,
//   monochrome, unkerned, hinted as on an unscaled screen
//     ──QFontMetrics──► the cell's height, ascent and descent; each digit's
//       advance in 64ths of a pixel, as Qt places the glyphs of a text
//     ──QPainter, white on black──► each digit's ink, relative to its cell's
//       top-left corner
//
// The face fontconfig substitutes for the name must be ExpectedFamily; any
// other would change the picture, so the table then refuses to be made.
//
// Usage: glyph_table_generator OUTPUT.inc

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_font.h"

namespace {

constexpr const char* ExpectedFamily = "DejaVu Sans";

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "glyph_table_generator: " << why << '\n';
    std::exit(1);
}

QFont pictureFont() {
    QFont font(QString::fromUtf8(grifograf::PictureFontName));
    font.setPixelSize(grifograf::pictureFontPixelSize(grifograf::PictureFontPointSize));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // Monochrome glyphs: every pixel is either ink or left alone.
    font.setStyleStrategy(QFont::NoAntialias);
    // The cell is the plain sum of the character advances.
    font.setKerning(false);
    // Hinted as on a screen without scaling: Qt drops hinting wherever it
    // scales for a high-DPI screen or font DPI.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// An image of the picture's resolution, one device pixel a pixel.
QImage pictureImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(grifograf::PictureDotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.setDevicePixelRatio(1);
    return image;
}

struct Ink {
    int x;
    int y;
};

// The digit drawn in white on black with its cell's top-left corner at the
// origin; the scratch image spans the cell and the glyph's bounding box, so a
// glyph reaching outside its cell is kept whole.
std::vector<Ink> inkOf(const QFont& font, const QFontMetrics& metrics, QChar digit) {
    const QString text(digit);
    const QRect cell(0, 0, metrics.horizontalAdvance(text), metrics.height());
    const QRect glyph = metrics.boundingRect(text).translated(0, metrics.ascent());
    const QRect area = cell.united(glyph).adjusted(-2, -2, 2, 2);
    QImage scratch = pictureImage(area.size());
    scratch.fill(0);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(-area.left(), -area.top() + metrics.ascent()), text);
    }
    std::vector<Ink> ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if ((row[x] & 0xFFFFFF) != 0) {
                ink.push_back({x + area.left(), y + area.top()});
            }
        }
    }
    return ink;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        fail("usage: glyph_table_generator OUTPUT.inc");
    }
    // Fonts and painting need an application object, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_QPA_GENERIC_PLUGINS", "QT_FONT_DPI",
                             "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        qunsetenv(name);
    }
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {argv[0], platformOption, offscreen, nullptr};
    int qtArgc = 3;
    const QGuiApplication application(qtArgc, qtArgv);

    const QFont font = pictureFont();
    const QString family = QFontInfo(font).family();
    if (family != QString::fromUtf8(ExpectedFamily)) {
        fail("\"" + std::string(grifograf::PictureFontName) + "\" resolves to \"" +
             family.toStdString() + "\", not \"" + ExpectedFamily +
             "\" (Debian package fonts-dejavu-core)");
    }
    const QImage reference = pictureImage({1, 1});
    const QFontMetrics metrics(font, &reference);

    std::ostringstream out;
    out << "// Made by glyph_table_generator from Qt's drawing of \"" << grifograf::PictureFontName
        << "\" (" << ExpectedFamily << ") at " << font.pixelSize() << " pixels. Do not edit.\n";
    out << "constexpr GlyphFont TableFont{\"" << ExpectedFamily << "\", " << font.pixelSize()
        << ", " << metrics.height() << ", " << metrics.ascent() << ", " << metrics.descent()
        << "};\n";
    std::ostringstream pixels;
    std::ostringstream glyphs;
    size_t first = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::vector<Ink> ink = inkOf(font, metrics, QChar(digit));
        if (ink.empty()) {
            fail(std::string("no ink for the digit ") + digit);
        }
        for (const Ink& pixel : ink) {
            pixels << "    {" << pixel.x << ", " << pixel.y << "},\n";
        }
        const qreal advance = QFontMetricsF(font, &reference).horizontalAdvance(QChar(digit)) * 64;
        if (advance != std::floor(advance) || advance <= 0) {
            fail(std::string("an advance of no whole 64th of a pixel for the digit ") + digit);
        }
        glyphs << "    {" << static_cast<long>(advance) << ", " << first << ", " << ink.size()
               << "},  // " << digit << "\n";
        first += ink.size();
    }
    out << "constexpr GlyphPixel GlyphPixels[] = {\n" << pixels.str() << "};\n";
    out << "constexpr Glyph DigitGlyphs[10] = {\n" << glyphs.str() << "};\n";

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        fail(std::string("cannot write ") + argv[1]);
    }
    return 0;
}
