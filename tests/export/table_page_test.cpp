/*
 * Checks the table page: tablePageLines builds the page's lines from the input texts and the grid,
 * and encodeTablePage turns them into Windows-1251 bytes with CR LF after each line. The fixture
 * fills a grid by running real fret calculations and then compares lines and bytes with
 * hand-written expectations. Qt's windows-1251 decoder confirms that the bytes read back as the
 * intended text. Other tests cover escaping of markup in copied texts, numeric references for
 * characters outside the code page and for invalid UTF-8, and the failure when the fret count is
 * no number.
 */
#include "table_page.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "exceptions.h"
#include "fret_table.h"
#include "grid_cells.h"

namespace grifograf {
namespace {

// A string grid as the window holds it, filled by real calculations.
class TablePageTest : public ::testing::Test {
protected:
    GridCells grid{2, 1};
    FretSpacing spacing{};
    // In order: scale length, interval coefficient, fret count and string count, with the decimal
    // comma that calculate() passes to CalcFretTable as the separator.
    CalculationInputs texts{"647,7", "1,05946", "21", "6"};

    // Runs a calculation with the current texts, as the window's command does.
    void calculate() { CalcFretTable(texts, ",", grid, spacing); }
    // Reads the texts as they stand at the call, not as the last calculation saw them, so tests
    // can change texts without recalculating.
    std::vector<std::string> lines() const { return tablePageLines(texts, grid); }
};

// Every line must end in CR LF; bytes left after the last CR LF fail the test. For example,
// "a\r\nb\r\n" gives {"a", "b"} and start ends at 6, the size.
std::vector<std::string> splitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
    return lines;
}

// hasError fails the test on any byte the codec cannot decode, so a stray byte cannot pass as a
// replacement character.
QString decode1251(const std::string& bytes) {
    QStringDecoder decoder("windows-1251");
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    EXPECT_FALSE(decoder.hasError());
    return text;
}

// Distances of frets 1 to 21 for scale length 647,7 and coefficient 1,05946, at one decimal with a
// comma.
const char* const DefaultDistances[] = {"36,4",  "70,7",  "103,0", "133,6", "162,5", "189,7",
                                        "215,4", "239,7", "262,6", "284,2", "304,6", "323,8",
                                        "342,0", "359,2", "375,4", "390,6", "405,1", "418,7",
                                        "431,5", "443,7", "455,1"};

// The page is 8 heading lines, 2 lines per fret and the closing line: 8 + 2 * 21 + 1 = 51 lines.
TEST_F(TablePageTest, DefaultPageByteForByte) {
    calculate();
    const std::string bytes = encodeTablePage(lines());

    // The Windows-1251 bytes, written out independently of any encoder.
    std::string expected =
        "<pre>\r\n"
        "\xcc\xe5\xed\xe7\xf3\xf0\xe0 = 647,7 \xec\xec\r\n"
        "\xca\xee\xfd\xf4\xf4\xe8\xf6\xe8\xe5\xed\xf2 \xe8\xed\xf2\xe5\xf0\xe2\xe0\xeb\xe0"
        " = 1,05946 \xec\xec\r\n"
        "\xca\xee\xeb\xe8\xf7\xe5\xf1\xf2\xe2\xee \xeb\xe0\xe4\xee\xe2 = 21\r\n"
        "\xca\xee\xeb\xe8\xf7\xe5\xf1\xf2\xe2\xee \xf1\xf2\xf0\xf3\xed = 6\r\n"
        "</pre>\r\n"
        "<table><tr><td>\xcd\xee\xec\xe5\xf0 \xeb\xe0\xe4\xe0</td>\r\n"
        "<td>\xd0\xe0\xf1\xf1\xf2\xee\xff\xed\xe8\xe5 \xee\xf2 \xe2\xe5\xf0\xf5\xed\xe5\xe3\xee "
        "\xef\xee\xf0\xee\xe6\xea\xe0 \xe4\xee \xeb\xe0\xe4\xe0 (\xe2 \xec\xec)</td></tr>\r\n";
    // The same page as text.
    std::string expectedText =
        "<pre>\r\n"
        "Мензура = 647,7 мм\r\n"
        "Коэффициент интервала = 1,05946 мм\r\n"
        "Количество ладов = 21\r\n"
        "Количество струн = 6\r\n"
        "</pre>\r\n"
        "<table><tr><td>Номер лада</td>\r\n"
        "<td>Расстояние от верхнего порожка до лада (в мм)</td></tr>\r\n";
    for (int fret = 1; fret <= 21; ++fret) {
        const std::string row = "<tr><td>" + std::to_string(fret) + "</td>\r\n<td>" +
                                DefaultDistances[fret - 1] + "</td></tr>\r\n";
        expected += row;
        expectedText += row;
    }
    expected += "</table>\r\n";
    expectedText += "</table>\r\n";

    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(decode1251(bytes), QString::fromUtf8(expectedText));

    const std::vector<std::string> fileLines = splitCrLf(bytes);
    ASSERT_EQ(fileLines.size(), 51u);
    EXPECT_EQ(fileLines[1], "\xcc\xe5\xed\xe7\xf3\xf0\xe0 = 647,7 \xec\xec");
    EXPECT_EQ(fileLines[8], "<tr><td>1</td>");
    EXPECT_EQ(fileLines[9], "<td>36,4</td></tr>");
    EXPECT_EQ(fileLines[50], "</table>");
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "</table>\r\n");
    // No UTF-8 byte order mark opens the file.
    EXPECT_NE(bytes.substr(0, 3), "\xef\xbb\xbf");
}

TEST_F(TablePageTest, LineCountFollowsTheFretCount) {
    const struct {
        const char* fretCount;
        size_t lineCount;
        const char* lastDistance;
    } cases[] = {{"2", 13, "70,7"}, {"21", 51, "455,1"}, {"50", 109, "611,6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fretCount);
        texts.fretCount = c.fretCount;
        calculate();
        const std::vector<std::string> page = lines();
        ASSERT_EQ(page.size(), c.lineCount);
        // The third line from the end is the last fret's number and the second is its distance.
        EXPECT_EQ(page[page.size() - 3], "<tr><td>" + std::string(c.fretCount) + "</td>");
        EXPECT_EQ(page[page.size() - 2], "<td>" + std::string(c.lastDistance) + "</td></tr>");
        EXPECT_EQ(page.back(), "</table>");
        EXPECT_EQ(splitCrLf(encodeTablePage(page)).size(), c.lineCount);
    }
}

// A calculation that fails on the scale length changes no row, yet the page
// follows the fret count now selected: rows the grid hides keep the texts of
// an earlier, longer table; rows never written are empty.
TEST_F(TablePageTest, FretCountChangedAfterAFailedCalculation) {
    // The 30-fret table fills rows 1 to 30. The 10-fret table at scale length 500 then rewrites
    // rows 1 to 10, and the grid shows 11 rows.
    texts.fretCount = "30";
    calculate();
    texts.scaleLength = "500";
    texts.fretCount = "10";
    calculate();
    ASSERT_EQ(grid.rowCount(), 11);

    texts.scaleLength = "";
    texts.fretCount = "35";
    // The empty scale length throws before any row changes, so the grid keeps its 11 rows.
    EXPECT_THROW(calculate(), EConvertError);
    ASSERT_EQ(grid.rowCount(), 11);

    const std::vector<std::string> page = lines();
    // 35 frets: 8 + 2 * 35 + 1 = 79 lines.
    ASSERT_EQ(page.size(), 79u);
    EXPECT_EQ(page[1], "Мензура =  мм");
    EXPECT_EQ(page[3], "Количество ладов = 35");
    EXPECT_EQ(page[8], "<tr><td>1</td>");
    // Fret n's distance is at 8 + 2 * (n - 1) + 1, so fret 1 is at 9, fret 10 at 27, and fret 11's
    // number at 28.
    EXPECT_EQ(page[9], "<td>28,1</td></tr>");  // from M = 500
    EXPECT_EQ(page[27], "<td>219,4</td></tr>");
    EXPECT_EQ(page[28], "<tr><td>11</td>");  // from the earlier 30 frets
    EXPECT_EQ(page[29], "<td>304,6</td></tr>");
    EXPECT_EQ(page[67], "<td>533,2</td></tr>");
    for (size_t line = 68; line < 78; line += 2) {  // frets 31 to 35: never written
        EXPECT_EQ(page[line], "<tr><td></td>") << line;
        EXPECT_EQ(page[line + 1], "<td></td></tr>") << line;
    }
    EXPECT_EQ(page[78], "</table>");

    // Only the text changes, without recalculating. Three frets give 15 lines, and fret 3's
    // distance at 13 still comes from scale length 500.
    texts.fretCount = "3";
    const std::vector<std::string> shorter = lines();
    ASSERT_EQ(shorter.size(), 15u);
    EXPECT_EQ(shorter[13], "<td>79,5</td></tr>");
}

TEST_F(TablePageTest, InputsAreTakenAsTheyStandNow) {
    calculate();
    texts.scaleLength = " 700.0 ";
    texts.intervalCoef = "abc";
    const std::vector<std::string> page = lines();
    EXPECT_EQ(page[1], "Мензура =  700.0  мм");
    EXPECT_EQ(page[2], "Коэффициент интервала = abc мм");
    EXPECT_EQ(page[9], "<td>36,4</td></tr>");  // still the rows of 647,7
}

TEST_F(TablePageTest, MarkupInCopiedTextsIsEscaped) {
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"<", "&lt;"},
        {"&", "&amp;"},
        {"</pre>", "&lt;/pre&gt;"},
        {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
        {"&amp;", "&amp;amp;"},
        {"&#10003;", "&amp;#10003;"},
        {"\"'", "\"'"},
        {"647,7\r\n", "647,7&#13;&#10;"},  // pasted with its line break
        {"a\nb", "a&#10;b"},
    };
    calculate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string w = c.written;
        // The fret count stays "2" so the page has two rows. Fret 2's row gets the typed text in
        // both cells, while fret 1 keeps the calculated 36,4.
        texts = {c.typed, c.typed, "2", c.typed};
        grid.setCell(0, 2, c.typed);
        grid.setCell(1, 2, c.typed);
        const std::vector<std::string> page = lines();
        const std::vector<std::string> expected = {
            "<pre>",
            "Мензура = " + w + " мм",
            "Коэффициент интервала = " + w + " мм",
            "Количество ладов = 2",
            "Количество струн = " + w,
            "</pre>",
            "<table><tr><td>Номер лада</td>",
            "<td>Расстояние от верхнего порожка до лада (в мм)</td></tr>",
            "<tr><td>1</td>",
            "<td>36,4</td></tr>",
            "<tr><td>" + w + "</td>",
            "<td>" + w + "</td></tr>",
            "</table>",
        };
        EXPECT_EQ(page, expected);
    }
}

// A character missing from Windows-1251 is written as a decimal reference to its code point. In
// these cases each byte of an invalid or cut-off UTF-8 sequence becomes its own &#65533;.
TEST(encodeTablePage, CharactersOutsideWindows1251BecomeReferences) {
    const struct {
        const char* text;  // UTF-8, or not
        const char* bytes;
    } cases[] = {
        {"✓", "&#10003;"},
        {"🎸", "&#127928;"},  // beyond U+FFFF: one reference for the surrogate pair
        {"a中b", "a&#20013;b"},
        {"é", "&#233;"},
        {"€№Ёё", "\x88\xb9\xa8\xb8"},  // these Windows-1251 does hold
        {"\xff", "&#65533;"},          // invalid UTF-8
        {"x\xe2\x82y", "x&#65533;&#65533;y"},
        {"x\xe2\x82", "x&#65533;&#65533;"},            // cut off at the end of the line
        {"\xed\xa0\x80", "&#65533;&#65533;&#65533;"},  // an encoded surrogate is invalid too
        {"\xef\xbf\xbd", "&#65533;"},
        {"\x1a", "\x1a"},
        {"\xef\xbb\xbf"
         "a",
         "&#65279;a"},  // U+FEFF opening a line is kept, not taken for a BOM
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encodeTablePage({c.text}), std::string(c.bytes) + "\r\n");
    }
}

TEST(encodeTablePage, EveryCharacterIsKeptExactlyOnce) {
    // One line per character of the basic plane: either one byte that decodes
    // back to it, or its reference. No character is lost or replaced.
    int singleBytes = 0;
    for (char32_t u = 0; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000) {
            continue;
        }
        const QString character(QChar(static_cast<char16_t>(u)));
        const QByteArray utf8 = character.toUtf8();
        const std::string bytes = encodeTablePage({utf8.toStdString()});
        // Three bytes means one code page byte plus CR LF. Any other result must be exactly the
        // character's reference.
        if (bytes.size() == 3) {
            ++singleBytes;
            ASSERT_EQ(decode1251(bytes), character + QStringLiteral("\r\n"))
                << std::hex << uint32_t(u);
        } else {
            ASSERT_EQ(bytes, "&#" + std::to_string(uint32_t(u)) + ";\r\n")
                << std::hex << uint32_t(u);
        }
    }
    // 128 ASCII characters plus the 128 characters of the upper half.
    EXPECT_EQ(singleBytes, 256);
}

// No lines write no line break at all.
TEST(encodeTablePage, NoLinesGiveNoBytes) {
    EXPECT_EQ(encodeTablePage({}), "");
}

// Building the lines parses the fret count and throws EConvertError. FAIL is reached only if
// nothing is thrown.
TEST_F(TablePageTest, FretCountThatIsNoNumberBuildsNoPage) {
    texts.fretCount = "x";
    try {
        lines();
        FAIL() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'x' is not a valid integer value");
    }
}

}  // namespace
}  // namespace grifograf
