/*
 * Reads back what the window saved: contentOf gives a file's raw bytes, decodePage demands CR LF
 * endings and clean Windows-1251 decoding, and pageLines combines both, failing the test on a
 * malformed page.
 */
#include "saved_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>

namespace grifograf::test {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

std::optional<QStringList> decodePage(const QByteArray& bytes) {
    if (!bytes.endsWith("\r\n")) {
        return std::nullopt;
    }
    QStringDecoder decode("windows-1251");
    const QString text = decode(bytes);
    if (decode.hasError()) {
        return std::nullopt;
    }
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends in CR LF, so the split leaves one empty last entry; dropping it turns
    // "a\r\nb\r\n" into a, b.
    lines.removeLast();
    return lines;
}

QStringList pageLines(const QString& path) {
    const std::optional<QStringList> lines = decodePage(contentOf(path));
    EXPECT_TRUE(lines.has_value()) << path.toStdString() << " is no page of CR LF lines";
    return lines.value_or(QStringList());
}

}  // namespace grifograf::test
