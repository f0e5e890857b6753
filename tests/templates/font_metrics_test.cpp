// The table of the pages' font holds to Qt's own measure of the same file.

#include "font_metrics.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>

namespace grifograf {
namespace {

TEST(FontMetrics, EachCharacterAdvancesAsQtMeasuresTheFont) {
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_GE(id, 0);
    QFont font(QFontDatabase::applicationFontFamilies(id).front());
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(1000);
    const QFontMetricsF metrics(font);
    // Every character the pages write, and Cyrillic throughout.
    QString characters = QStringLiteral("0123456789.,:;%/×—-()M mmin");
    for (char16_t c = 0x410; c <= 0x44F; ++c) {
        characters += QChar(c);
    }
    for (const QChar c : characters) {
        SCOPED_TRACE(QString(c).toStdString());
        // Qt keeps advances to 1/64 px.
        EXPECT_NEAR(font_metrics::textWidth(QString(c).toStdString(), 1000),
                    metrics.horizontalAdvance(c), 1.0 / 64);
    }
    EXPECT_NEAR(font_metrics::Ascent * 1000, metrics.ascent(), 1.0);
    EXPECT_NEAR(font_metrics::Descent * 1000, metrics.descent(), 1.0);
    // A character the font lacks counts as its missing glyph.
    EXPECT_EQ(font_metrics::textWidth("\xE2\x98\x83", 1), font_metrics::textWidth("\xFF", 1));
}

}  // namespace
}  // namespace grifograf
