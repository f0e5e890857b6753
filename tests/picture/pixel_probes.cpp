#include "pixel_probes.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <map>

namespace grifograf {

namespace {

std::string Hex(uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", color);
    return text;
}

}  // namespace

void expectProbes(const Bitmap& bitmap, const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
        EXPECT_TRUE(bitmap.contains(probe.x, probe.y)) << "(" << probe.x << ", " << probe.y << ")";
        const uint32_t actual = bitmap.pixel(probe.x, probe.y);
        EXPECT_EQ(Hex(actual), Hex(probe.color)) << "at (" << probe.x << ", " << probe.y << ")";
    }
}

std::vector<std::string> rows(const Bitmap& bitmap) {
    const std::map<uint32_t, char> letters = {
        {ColorWhite, '.'}, {ColorBlack, '#'}, {ColorSilver, 's'}, {0xFF0000, 'r'}, {0x0000FF, 'b'}};
    std::vector<std::string> rows;
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            const auto letter = letters.find(bitmap.pixel(x, y));
            row += letter == letters.end() ? '?' : letter->second;
        }
        rows.push_back(row);
    }
    return rows;
}

Bitmap whiteBitmap(int32_t width, int32_t height) {
    Bitmap bitmap;
    bitmap.setWidth(width);
    bitmap.setHeight(height);
    return bitmap;
}

void expectTextCell(const Bitmap& bitmap, const std::string& text, int32_t x, int32_t y,
                    int32_t rows) {
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    const QFontMetrics metrics(font);
    const QString qtext = QString::fromStdString(text);
    QImage cell(metrics.horizontalAdvance(qtext), metrics.height(), QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter painter(&cell);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(0, metrics.ascent(), qtext);
    }
    const int32_t compared = rows < 0 ? cell.height() : rows;
    int mismatches = 0;
    int ink = 0;
    for (int32_t dy = 0; dy < compared; ++dy) {
        for (int32_t dx = 0; dx < cell.width(); ++dx) {
            const uint32_t expected = cell.pixel(dx, dy) & 0xFFFFFF;
            ink += expected == ColorBlack;
            if (bitmap.pixel(x + dx, y + dy) != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "text \"" << text << "\" at (" << x << ", " << y << "): pixel ("
                              << x + dx << ", " << y + dy << ") is "
                              << Hex(bitmap.pixel(x + dx, y + dy)) << ", Qt draws "
                              << Hex(expected);
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "text \"" << text << "\"";
    EXPECT_GT(ink, 0) << "text \"" << text << "\" has no glyph pixels to compare";
}

}  // namespace grifograf
