#pragma once
// The template's three small vocabularies, each in one table that every
// reader walks: the geometry and its files, the printed pages, the settings
// dialog, the batch command's options and help, and the window's commands.
//
//   TemplateFileKinds  csv, svg, dxf, pdf: option, suffix, file type, help
//   Papers             a4, letter, legal, a3, fit: sheet in mm, dialog label
//   Units              mm, in: names, words, the millimetres in one
//
// Standard C++ only: the batch command without Qt reads them too.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace grifograf {

constexpr double MillimetresPerInch = 25.4;

// ---------------------------------------------------------------------------
// The template's files.

enum class TemplateFile { Pdf, Svg, Dxf, Csv };

struct TemplateFileKind {
    TemplateFile file;
    std::string_view name;    // "csv": the option without its dashes
    std::string_view suffix;  // ".csv"
    std::string_view filter;  // "CSV (*.csv)": the save dialog's file type
    // The batch command's help: the lines after "  --csv FILE     ", each
    // further line indented to match.
    std::string_view help;
};

// In the order the batch command writes them.
inline constexpr std::array<TemplateFileKind, 4> TemplateFileKinds{{
    {TemplateFile::Csv, "csv", ".csv", "CSV (*.csv)",
     "the positions table (fret, from the nut, from the previous\n"
     "fret, to the saddle; on a fanned board each for the treble\n"
     "side, then the bass side), \".\" as the decimal point"},
    {TemplateFile::Svg, "svg", ".svg", "SVG (*.svg)", "the drawing, 1 user unit = 1 mm"},
    {TemplateFile::Dxf, "dxf", ".dxf", "DXF (*.dxf)",
     "the drawing for CAD/CAM (AutoCAD 2000, millimetres)"},
    {TemplateFile::Pdf, "pdf", ".pdf", "PDF (*.pdf)",
     "pages to print at 100 %, each with a calibration ruler"},
}};

// A kind's place in TemplateFileKinds.
constexpr size_t templateFileIndex(TemplateFile file) {
    for (size_t i = 0; i < TemplateFileKinds.size(); ++i) {
        if (TemplateFileKinds[i].file == file) {
            return i;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The printed pages' paper.

enum class PaperSize { A4, Letter, Legal, A3, Fit };

struct Paper {
    PaperSize paper;
    std::string_view name;  // "a4": the batch command's and the files' name
    // The portrait sheet, mm; 0 × 0 for `Fit`, whose page the layout sizes.
    double width;
    double height;
    std::string_view label;  // the settings dialog's item
};

inline constexpr std::array<Paper, 5> Papers{{
    {PaperSize::A4, "a4", 210, 297, "A4 (210 × 297 мм)"},
    {PaperSize::Letter, "letter", 8.5 * MillimetresPerInch, 11 * MillimetresPerInch,
     "Letter (216 × 279 мм)"},
    {PaperSize::Legal, "legal", 8.5 * MillimetresPerInch, 14 * MillimetresPerInch,
     "Legal (216 × 356 мм)"},
    {PaperSize::A3, "a3", 297, 420, "A3 (297 × 420 мм)"},
    {PaperSize::Fit, "fit", 0, 0, "По размеру шаблона (для плоттера)"},
}};

constexpr const Paper& paperOf(PaperSize paper) {
    for (const Paper& entry : Papers) {
        if (entry.paper == paper) {
            return entry;
        }
    }
    return Papers.front();
}

// ---------------------------------------------------------------------------
// The units of the labels, the title block and the tables.

enum class LengthUnit { Millimetres, Inches };

struct Unit {
    LengthUnit units;
    std::string_view name;       // "mm", "in": the batch command's, the CSV's header
    std::string_view label;      // the settings dialog's item: "миллиметры"
    std::string_view shortName;  // after a value and in a table's heading: "мм"
    std::string_view inWords;    // "в мм": what the distances are given in
    double millimetres;          // in one unit
    int labelDecimals;           // a label's and the printed table's decimals
    int fileDecimals;            // the CSV's decimals
};

inline constexpr std::array<Unit, 2> Units{{
    {LengthUnit::Millimetres, "mm", "миллиметры", "мм", "в мм", 1.0, 2, 3},
    {LengthUnit::Inches, "in", "дюймы", "дюйм.", "в дюймах", MillimetresPerInch, 3, 4},
}};

constexpr const Unit& unitOf(LengthUnit units) {
    for (const Unit& entry : Units) {
        if (entry.units == units) {
            return entry;
        }
    }
    return Units.front();
}

// The enumerator (`Member`) of the entry of `table` named `name`, or
// nothing: one lookup for the papers' and the units' names.
template <auto Member, typename Table>
constexpr auto fromName(const Table& table, std::string_view name)
    -> std::optional<std::remove_cvref_t<decltype(table[0].*Member)>> {
    for (const auto& entry : table) {
        if (entry.name == name) {
            return entry.*Member;
        }
    }
    return std::nullopt;
}

// The names of a table joined for a message: "a4, letter, legal, a3 or fit"
// (`lastComma` gives "a3, or fit").
template <typename Table>
std::string namesOf(const Table& table, bool lastComma = false) {
    std::string text;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0) {
            text += i + 1 < table.size() ? ", " : lastComma ? ", or " : " or ";
        }
        text += table[i].name;
    }
    return text;
}

}  // namespace grifograf
