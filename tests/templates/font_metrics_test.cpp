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
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(font_metrics::File));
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

// A byte that starts no well-formed sequence counts as one missing glyph by
// itself, whatever character a lax reading would make of the bytes.
TEST(FontMetrics, EachByteOfAMalformedSequenceIsAMissingGlyph) {
    const struct {
        const char* utf8;
        const char* missing;
    } cases[] = {
        {"\xE0\x80\xAF", "\xFF\xFF\xFF"},          // overlong "/"
        {"\xC0\xAF", "\xFF\xFF"},                  // overlong "/"
        {"\xED\xA0\x80", "\xFF\xFF\xFF"},          // the surrogate U+D800
        {"\xF4\x90\x80\x80", "\xFF\xFF\xFF\xFF"},  // U+110000
        {"\xE2\x82", "\xFF\xFF"},                  // cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font_metrics::textWidth(c.utf8, 1), font_metrics::textWidth(c.missing, 1))
            << ::testing::PrintToString(std::string(c.utf8));
    }
    EXPECT_NE(font_metrics::textWidth("/", 1), font_metrics::textWidth("\xFF", 1));
}

}  // namespace
}  // namespace grifograf
