// The glyph table held to Qt's own drawing of the picture's font: what the
// picture draws from the table is, pixel for pixel, what Qt draws for the
// same text, for every number a picture can hold and more.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <string>

#include "canvas.h"
#include "glyph_table.h"
#include "picture_font.h"
#include "pixel_probes.h"

namespace grifograf {
namespace {

QFont qtPictureFont() {
    QFont font(QString::fromUtf8(PictureFontName));
    font.setPixelSize(pictureFontPixelSize(PictureFontPointSize));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    // Hinted as on an unscaled screen, so the reference holds under any scale.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// Qt's drawing of the text in black with its cell's top-left corner at
// (margin, margin) of a white image that leaves room for ink outside the cell.
QImage qtDrawing(const std::string& text, int margin, QSize size) {
    const QFont font = qtPictureFont();
    const QFontMetrics metrics(font);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(0, margin + metrics.ascent(), QString::fromStdString(text));
    return image;
}

TEST(GlyphTable, IsOfTheFaceQtSubstitutes) {
    const QFont font = qtPictureFont();
    const QFontMetrics metrics(font);
    EXPECT_EQ(QFontInfo(font).family().toStdString(), glyphFont().family);
    EXPECT_EQ(glyphFont().pixelSize, font.pixelSize());
    EXPECT_EQ(glyphFont().height, metrics.height());
    EXPECT_EQ(glyphFont().ascent, metrics.ascent());
    EXPECT_EQ(glyphFont().descent, metrics.descent());
    for (char digit = '0'; digit <= '9'; ++digit) {
        EXPECT_EQ(digitGlyph(digit).advance64,
                  QFontMetricsF(font).horizontalAdvance(QChar(digit)) * 64)
            << digit;
    }
}

// Every number from 0 to 999 and a few longer ones, drawn by the canvas with
// a margin all round, against Qt's drawing of the same text: the cell's size
// and every pixel, inside the cell and around it.
TEST(GlyphTable, DrawsEveryNumberAsQtDoes) {
    constexpr int Margin = 4;
    std::vector<std::string> texts;
    for (int n = 0; n <= 999; ++n) {
        texts.push_back(std::to_string(n));
    }
    for (const char* text :
         {"0123456789", "9876543210", "1111", "000", "0123456789012345678901234567890123456789"}) {
        texts.emplace_back(text);
    }
    const QFontMetrics metrics(qtPictureFont());
    for (const std::string& text : texts) {
        const QString qtext = QString::fromStdString(text);
        Bitmap bitmap =
            whiteBitmap(metrics.horizontalAdvance(qtext) + Margin, metrics.height() + 2 * Margin);
        Canvas canvas(bitmap);
        ASSERT_EQ(canvas.textWidth(text), metrics.horizontalAdvance(qtext)) << text;
        ASSERT_EQ(canvas.textHeight(text), metrics.height()) << text;
        canvas.textOut(0, Margin, text);
        const QImage expected = qtDrawing(text, Margin, QSize(bitmap.width(), bitmap.height()));
        int mismatches = 0;
        for (int32_t y = 0; y < bitmap.height(); ++y) {
            for (int32_t x = 0; x < bitmap.width(); ++x) {
                mismatches += bitmap.pixel(x, y) != (expected.pixel(x, y) & 0xFFFFFF);
            }
        }
        EXPECT_EQ(mismatches, 0) << "text \"" << text << "\"";
    }
}

// The digits the picture tests compare with (pixel_probes) are Qt's own.
TEST(GlyphTable, ThePictureTestsDigitsAreQtsDrawing) {
    constexpr int Margin = 0;
    for (const std::string text : {"0123456789", "9876543210"}) {
        const QFontMetrics metrics(qtPictureFont());
        const QImage drawn = qtDrawing(
            text, Margin,
            QSize(metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()));
        Bitmap bitmap = whiteBitmap(drawn.width(), drawn.height());
        for (int32_t y = 0; y < bitmap.height(); ++y) {
            for (int32_t x = 0; x < bitmap.width(); ++x) {
                bitmap.setPixel(x, y, drawn.pixel(x, y) & 0xFFFFFF);
            }
        }
        expectTextCell(bitmap, text, 0, 0);
    }
}

}  // namespace
}  // namespace grifograf
