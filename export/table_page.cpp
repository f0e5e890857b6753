#include "table_page.h"

#include <cstdint>
#include <string_view>

#include "code_page.h"
#include "exceptions.h"
#include "number_text.h"
#include "save_file.h"

namespace grifograf {

namespace {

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

// A character Windows-1251 cannot hold, as its HTML character reference.
void appendReference(std::string& out, char32_t codePoint) {
    out += "&#";
    out += std::to_string(static_cast<uint32_t>(codePoint));
    out += ';';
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
    // Every line is decoded on its own and keeps a leading U+FEFF, which is
    // no byte-order mark here.
    std::string page;
    for (const std::string& line : lines) {
        page += windows1251Text(line, appendReference);
        page += "\r\n";
    }
    return page;
}

void saveTablePage(const std::string& fileName, const CalculationInputs& texts,
                   const GridCells& cells) {
    saveFileReplacing(fileName, encodeTablePage(tablePageLines(texts, cells)));
}

}  // namespace grifograf
