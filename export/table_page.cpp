#include "table_page.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "exceptions.h"
#include "number_text.h"
#include "save_file.h"

namespace grifograf {

namespace {

constexpr const char* PageEncoding = "windows-1251";

// The markup characters of a copied text, written as entities, and its line
// breaks as character references: a text pasted with a line break in it must
// not split a line of the page.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\n':
                out += "&#10;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The characters Windows-1251 holds: what the library decodes its 256 bytes
// to. Every character outside this set, and every character beyond U+FFFF,
// has no byte of its own there.
const std::bitset<0x10000>& windows1251Characters() {
    static const std::bitset<0x10000> characters = [] {
        std::bitset<0x10000> set;
        for (int byte = 0; byte < 256; ++byte) {
            QStringDecoder decoder(PageEncoding);
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            if (!decoder.hasError() && decoded.size() == 1) {
                set.set(decoded.front().unicode());
            }
        }
        return set;
    }();
    return characters;
}

void appendReference(QString& out, char32_t codePoint) {
    out += u"&#";
    out += QString::number(static_cast<uint32_t>(codePoint));
    out += u';';
}

// Appends `text`, each character that Windows-1251 cannot hold replaced by its
// reference. A surrogate pair is one character and gets one reference.
void appendEncodable(QString& out, QStringView text) {
    const auto& encodable = windows1251Characters();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendReference(out, QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (encodable.test(c.unicode())) {
            out += c;
        } else {
            appendReference(out, c.unicode());
        }
    }
}

}  // namespace

std::vector<std::string> tablePageLines(const CalculationInputs& texts, const GridCells& cells) {
    std::vector<std::string> lines = {
        "<pre>",
        "Мензура = " + escaped(texts.scaleLength) + " мм",
        "Коэффициент интервала = " + escaped(texts.intervalCoef) + " мм",
        "Количество ладов = " + escaped(texts.fretCount),
        "Количество струн = " + escaped(texts.stringCount),
        "</pre>",
        "<table><tr><td>Номер лада</td>",
        "<td>Расстояние от верхнего порожка до лада (в мм)</td></tr>",
    };
    const int32_t N = StrToInt(texts.fretCount);
    for (int32_t row = 1; row <= N; ++row) {
        lines.push_back("<tr><td>" + escaped(cells.cell(0, row)) + "</td>");
        lines.push_back("<td>" + escaped(cells.cell(1, row)) + "</td></tr>");
    }
    lines.push_back("</table>");
    return lines;
}

std::string encodeTablePage(const std::vector<std::string>& lines) {
    // Every line is decoded on its own and keeps a leading U+FEFF, which
    // QString::fromUtf8 would drop as a byte-order mark.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    QString page;
    for (const std::string& line : lines) {
        const QString text = utf8.decode(QByteArrayView(line.data(), qsizetype(line.size())));
        appendEncodable(page, text);
        page += u"\r\n";
    }
    QStringEncoder encoder(PageEncoding);
    const QByteArray bytes = encoder.encode(page);
    // Every character left is one the encoding holds; an error here would
    // mean a silently replaced character, so it is not written.
    if (!encoder.isValid() || encoder.hasError()) {
        throw Exception("The Windows-1251 encoding is not available");
    }
    return bytes.toStdString();
}

void saveTablePage(const std::string& fileName, const CalculationInputs& texts,
                   const GridCells& cells) {
    saveFileReplacing(fileName, encodeTablePage(tablePageLines(texts, cells)));
}

}  // namespace grifograf
