// The template's kinds, papers and units: what every reader of the tables
// relies on.

#include "template_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "csv_file.h"
#include "dxf_file.h"
#include "plain_files.h"
#include "svg_file.h"
#include "template_files.h"
#include "template_pages.h"
#include "template_support.h"

namespace grifograf {
namespace {

// The sizes are compared exactly with EXPECT_EQ, so the letter and legal sheets must give these
// very doubles, not just values that round to 215.9 mm.
TEST(TemplateTables, EachPaperHasItsStandardSheet) {
    const struct {
        PaperSize paper;
        double width;
        double height;
    } sheets[] = {{PaperSize::A4, 210, 297},
                  {PaperSize::Letter, 215.89999999999998, 279.4},
                  {PaperSize::Legal, 215.89999999999998, 355.59999999999997},
                  {PaperSize::A3, 297, 420}};
    for (const auto& c : sheets) {
        SCOPED_TRACE(paperName(c.paper));
        const auto sheet = paperSheet(c.paper);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->width, c.width);
        EXPECT_EQ(sheet->height, c.height);
    }
    // Fit has no fixed sheet, so paperSheet returns an empty result.
    EXPECT_FALSE(paperSheet(PaperSize::Fit));
    EXPECT_EQ(namesOf(Papers), "a4, letter, legal, a3 or fit");
    // The second argument adds the serial comma before "or".
    EXPECT_EQ(namesOf(Papers, true), "a4, letter, legal, a3, or fit");
    EXPECT_EQ(namesOf(Units), "mm or in");
}

// Labels use two decimals for millimetres and three for inches, while files use one more of each;
// 323.85 mm is exactly 12.75 in.
TEST(TemplateTables, UnitsWriteLengthsAsTheirReadersShowThem) {
    EXPECT_EQ(labelLength(323.85, LengthUnit::Millimetres), "323.85");
    EXPECT_EQ(labelLength(323.85, LengthUnit::Inches), "12.750");
    EXPECT_EQ(fileLength(323.85, LengthUnit::Millimetres), "323.850");
    EXPECT_EQ(fileLength(323.85, LengthUnit::Inches), "12.7500");
    // 100 mm is 3.93700787... in.
    EXPECT_EQ(labelLength(100, LengthUnit::Millimetres), "100.00");
    EXPECT_EQ(labelLength(100, LengthUnit::Inches), "3.937");
    // Each unit's name must read back as that same unit.
    for (const Unit& unit : Units) {
        EXPECT_EQ(unitsFromName(unit.name), unit.units);
    }
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which the
// last check relies on.
std::string contentOf(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The kinds grifograf-cli writes itself, every one but the PDF, are saved
// without Qt; every kind is saved by saveTemplateFile as its own writer
// writes it.
TEST(TemplateTables, EachKindIsSavedByItsWriter) {
    // Any valid geometry serves here: a 647.7 mm scale with 5 frets and default settings.
    const TemplateGeometry g =
        buildTemplate(testing::calculate("647.7", "1.05946", 5).calculation, {});
    const std::string folder = ::testing::TempDir();
    for (const TemplateFileKind& kind : TemplateFileKinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.suffix, "." + std::string(kind.name));
        const std::string name = folder + "/t" + std::string(kind.suffix);
        // Removing the file first keeps a file left from an earlier run from passing for a fresh
        // save.
        std::remove(name.c_str());
        // saveTemplateFileWithoutQt writes every kind but the PDF and returns false for the PDF,
        // which is then saved by saveTemplateFile.
        const bool plain = kind.file != TemplateFile::Pdf;
        EXPECT_EQ(saveTemplateFileWithoutQt(kind.file, name, g), plain);
        if (!plain) {
            saveTemplateFile(kind.file, name, g);
        }
        const std::string saved = contentOf(name);
        switch (kind.file) {
            case TemplateFile::Csv:
                EXPECT_EQ(saved, templateCsv(g));
                break;
            case TemplateFile::Svg:
                EXPECT_EQ(saved, templateSvg(g));
                break;
            case TemplateFile::Dxf:
                EXPECT_EQ(saved, templateDxf(g));
                break;
            case TemplateFile::Pdf:
                // The PDF's bytes are not fixed, so only its header is checked.
                EXPECT_EQ(saved.substr(0, 5), "%PDF-");
                break;
        }
        std::remove(name.c_str());
    }
    // A refused PDF save writes no file, so reading it back gives an empty string.
    EXPECT_FALSE(saveTemplateFileWithoutQt(TemplateFile::Pdf, folder + "/none.pdf", g));
    EXPECT_EQ(contentOf(folder + "/none.pdf"), "");
}

}  // namespace
}  // namespace grifograf
