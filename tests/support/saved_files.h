#pragma once
// Reading back what the window saved.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace grifograf::test {

// The file's bytes; an unreadable file is a test failure and gives none.
QByteArray contentOf(const QString& path);

// A table page's lines, decoded from Windows-1251, where every line ends in
// CR LF and every byte decodes; nothing otherwise.
std::optional<QStringList> decodePage(const QByteArray& bytes);

// The same from a file, failing the test where the page is not well formed.
QStringList pageLines(const QString& path);

}  // namespace grifograf::test
