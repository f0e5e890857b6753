// The template as DXF R2000 (AC1015) for CAD and CAM, written by dxflib into
// memory and saved as every file of the program is saved.
//
// Drawing units are millimetres ($INSUNITS 4, $MEASUREMENT 1, metric). The
// board lies along x, the centre line on y = 0, the treble side below it: on
// a square board the nut on x = 0, fret n on x = its distance from the nut,
// the saddle on x = M; on a fanned board the frets slant, each from its
// treble end (y < 0) to its bass end. Layers:
//   NUT, FRETS    one LINE each from edge to edge, treble end first; a zero
//                 fret is fret 0 on the nut's place, the NUT's line then the
//                 string guide behind it; a fret below a short string's peg
//                 stops at the string beside it
//   SLOTS         with a slot width: each slot a closed LWPOLYLINE
//   OUTLINE       the board, one closed LWPOLYLINE
//   CENTRE, SADDLE
//   SADDLE        with setbacks: a LINE across each string at its saddle
//                 point, and the saddle line through the outer two
//   NUT           with nut offsets: the same at each string's nut point; a
//                 short string's peg, a CIRCLE at its own nut
//   STRINGS       one LINE each from the nut to the saddle, the treble first
//   LABELS        TEXT: below each fret's treble end its number (turned,
//                 with that side's distance, on a fanned board), above its
//                 bass end its distance, the title block below the numbers

#include "dxf_file.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "code_page.h"
#include "decimal_text.h"
#include "save_file.h"
#include "vector_layout.h"

namespace grifograf {

namespace {

using namespace vector_layout;

// Upper-case hexadecimal digits, without leading zeros.
std::string hexText(uint32_t value) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    std::string digits(text, end);
    std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
        return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return digits;
}

// dxflib's writing functions take its file writer; this one keeps the group
// codes and values in a string instead of a file, and writes every number
// itself, the same in every locale. The file writer it derives from is given
// no name, so it opens nothing; every value passes through the functions
// below.
class DxfText final : public DL_WriterA {
public:
    explicit DxfText(std::string& out) : DL_WriterA("", DL_Codes::AC1015), out_(out) {}

    // Group codes right-aligned in three columns, as AutoCAD writes them;
    // every line ends in LF.
    void dxfString(int gc, const char* value) const override {
        char code[16];
        const auto end = std::to_chars(code, code + sizeof code, gc).ptr;
        const auto length = static_cast<size_t>(end - code);
        out_.append(length < 3 ? 3 - length : 0, ' ');
        out_.append(code, end);
        out_ += '\n';
        out_ += value;
        out_ += '\n';
    }
    void dxfString(int gc, const std::string& value) const override {
        dxfString(gc, value.c_str());
    }
    void dxfInt(int gc, int value) const override {
        char text[16];
        *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
        dxfString(gc, text);
    }
    void dxfHex(int gc, int value) const override {
        dxfString(gc, hexText(static_cast<uint32_t>(value)));
    }
    // The shortest decimal that reads back to the same double, never in
    // exponent form, always with a point: 0.0, 36.35125732421875, -21.5.
    void dxfReal(int gc, double value) const override {
        if (value == 0) {
            value = 0;  // no "-0.0"
        }
        std::string text = shortestFixedText(value);
        if (text.find('.') == std::string::npos) {
            text += ".0";
        }
        dxfString(gc, text);
    }

private:
    std::string& out_;
};

struct LayerEntry {
    const char* name;
    int colour;  // AutoCAD's colour index
};
constexpr std::array<LayerEntry, 9> Layers{{{"0", 7},
                                            {"NUT", 7},
                                            {"FRETS", 1},
                                            {"SLOTS", 6},
                                            {"OUTLINE", 7},
                                            {"CENTRE", 8},
                                            {"SADDLE", 5},
                                            {"STRINGS", 4},
                                            {"LABELS", 3}}};

DL_Attributes onLayer(const char* layer) {
    return DL_Attributes(layer, 256, -1, "BYLAYER", 1.0);  // colour and weight by layer
}

// DXF R2000's strings are 8-bit, in the code page the header names. The
// title block is Russian, so the file's code page is Windows-1251; a
// character it cannot hold is written as \U+XXXX, each of its UTF-16 units,
// as CAD programs write it.
constexpr const char* CodePage = "ANSI_1251";

// A character outside the code page, as \U+XXXX for each of its UTF-16 units.
void appendUnicodeEscape(std::string& out, char32_t character) {
    const auto appendUnit = [&](uint32_t unit) {
        const std::string digits = hexText(unit);
        out += "\\U+" + std::string(4 - digits.size(), '0') + digits;
    };
    if (character > 0xFFFF) {
        const uint32_t offset = static_cast<uint32_t>(character) - 0x10000;
        appendUnit(0xD800 + (offset >> 10));
        appendUnit(0xDC00 + (offset & 0x3FF));
    } else {
        appendUnit(static_cast<uint32_t>(character));
    }
}

std::string dxfText(const std::string& utf8) {
    return windows1251Text(utf8, appendUnicodeEscape);
}

void writeTables(DL_Dxf& dxf, DxfText& w) {
    w.sectionTables();
    dxf.writeVPort(w);

    w.tableLinetypes(3);
    dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    w.tableEnd();

    w.tableLayers(static_cast<int>(Layers.size()));
    for (const LayerEntry& layer : Layers) {
        dxf.writeLayer(w, DL_LayerData(layer.name, 0),
                       DL_Attributes("", layer.colour, -3, "CONTINUOUS", 1.0));
    }
    w.tableEnd();

    w.tableStyle(1);
    dxf.writeStyle(w, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, TitleHeight, "txt", ""));
    w.tableEnd();

    dxf.writeView(w);
    dxf.writeUcs(w);

    w.tableAppid(1);
    dxf.writeAppid(w, "ACAD");
    w.tableEnd();

    dxf.writeDimStyle(w, 2.5, 1.25, 0.625, 0.625, 2.5);
    dxf.writeBlockRecord(w);
    w.tableEnd();
    w.sectionEnd();
}

void writeBlocks(DL_Dxf& dxf, DxfText& w) {
    w.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(w, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(w, name);
    }
    w.sectionEnd();
}

void writeLine(DL_Dxf& dxf, DxfText& w, const char* layer, const Line& line) {
    dxf.writeLine(w, DL_LineData(line.from.x, line.from.y, 0.0, line.to.x, line.to.y, 0.0),
                  onLayer(layer));
}

void writeClosed(DL_Dxf& dxf, DxfText& w, const char* layer, const std::array<Point, 4>& corners) {
    dxf.writePolyline(w, DL_PolylineData(static_cast<int>(corners.size()), 0, 0, 1),
                      onLayer(layer));
    for (const Point& corner : corners) {
        dxf.writeVertex(w, DL_VertexData(corner.x, corner.y, 0.0, 0.0));
    }
    dxf.writePolylineEnd(w);
}

// hJust: 0 left, 1 centre, 2 right; vJust: 0 baseline, 2 middle, 3 top. The text
// stands at its alignment point; an angle (radians, as dxflib takes it) turns
// it about there.
void writeText(DL_Dxf& dxf, DxfText& w, double x, double y, double height, int hJust, int vJust,
               double angle, const std::string& text) {
    dxf.writeText(
        w, DL_TextData(x, y, 0.0, x, y, 0.0, height, 1.0, 0, hJust, vJust, text, "Standard", angle),
        onLayer("LABELS"));
}

constexpr double QuarterTurn = 1.5707963267948966;  // pi / 2

void writeStringMarks(DL_Dxf& dxf, DxfText& w, const char* layer,
                      const std::vector<StringMark>& marks, const std::optional<Line>& line) {
    for (const StringMark& mark : marks) {
        writeLine(dxf, w, layer, mark.tick);
    }
    if (line) {
        writeLine(dxf, w, layer, *line);
    }
}

void writeSaddleMarks(DL_Dxf& dxf, DxfText& w, const TemplateGeometry& g) {
    writeStringMarks(dxf, w, "SADDLE", g.saddleMarks, g.compensatedSaddle);
}

void writeNutMarks(DL_Dxf& dxf, DxfText& w, const TemplateGeometry& g) {
    writeStringMarks(dxf, w, "NUT", g.nutMarks, g.compensatedNut);
}

void writePeg(DL_Dxf& dxf, DxfText& w, const TemplateGeometry& g) {
    if (g.peg) {
        dxf.writeCircle(w, DL_CircleData(g.peg->at.x, g.peg->at.y, 0.0, PegMarkRadius),
                        onLayer("NUT"));
    }
}

void writeEntities(DL_Dxf& dxf, DxfText& w, const TemplateGeometry& g) {
    w.sectionEntities();
    writeClosed(dxf, w, "OUTLINE", g.outline);
    writeLine(dxf, w, "CENTRE", g.centre);
    writeLine(dxf, w, "NUT", g.stringGuide ? *g.stringGuide : g.nut);
    writeLine(dxf, w, "SADDLE", g.saddle);
    for (const Line& string : g.strings) {
        writeLine(dxf, w, "STRINGS", string);
    }
    if (g.zeroFret) {
        writeLine(dxf, w, "FRETS", g.zeroFret->cut);
    }
    for (const FretMark& fret : g.frets) {
        writeLine(dxf, w, "FRETS", fret.cut);
    }
    if (g.zeroFret && g.zeroFret->slot) {
        writeClosed(dxf, w, "SLOTS", *g.zeroFret->slot);
    }
    for (const FretMark& fret : g.frets) {
        if (fret.slot) {
            writeClosed(dxf, w, "SLOTS", *fret.slot);
        }
    }
    writeSaddleMarks(dxf, w, g);
    writeNutMarks(dxf, w, g);
    writePeg(dxf, w, g);

    // Numbers centred under each fret's treble end, positions turned to read
    // up from above its bass end, so that neither runs into its neighbours; a
    // staggered label one column further out (a number's height lower, a
    // position's length higher). A fanned board's treble labels carry that
    // side's distance too, too long to stand across the board: they are
    // turned as the positions are and end below the board.
    double numberStep = 0;
    if (g.fanned) {
        numberStep = staggerStep(g, &FretMark::trebleSideText);
    } else {
        for (size_t i = 0; i < g.frets.size(); ++i) {
            numberStep = std::max(numberStep, labelHeight(g, i));
        }
        numberStep += LabelGap;
    }
    const double positionStep = staggerStep(g, &FretMark::positionText);
    double numbersBottom = -g.halfWidth();
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const FretMark& fret = g.frets[i];
        if (fret.labelPlace == LabelPlace::LeftOut) {
            continue;
        }
        const double height = labelHeight(g, i);
        const Point& treble = fret.line.from;
        const Point& bass = fret.line.to;
        const double below = treble.y - LabelGap - labelShift(fret, numberStep);
        if (g.fanned) {
            writeText(dxf, w, treble.x, below, height, 2, 2, QuarterTurn, fret.trebleSideText);
            numbersBottom =
                std::min(numbersBottom, below - estimatedTextWidth(fret.trebleSideText, height));
        } else {
            writeText(dxf, w, treble.x, below, height, 1, 3, 0.0, fret.trebleSideText);
            numbersBottom = std::min(numbersBottom, below - height);
        }
        writeText(dxf, w, bass.x, bass.y + LabelGap + labelShift(fret, positionStep), height, 0, 2,
                  QuarterTurn, fret.positionText);
    }
    double baseline = numbersBottom - TitleGap;
    for (const std::string& line : g.titleLines) {
        writeText(dxf, w, 0.0, baseline, TitleHeight, 0, 0, 0.0, dxfText(line));
        baseline -= TitleLineSpacing;
    }
    w.sectionEnd();
}

}  // namespace

std::string templateDxf(const TemplateGeometry& g) {
    std::string bytes;
    DxfText w(bytes);
    DL_Dxf dxf;
    dxf.writeHeader(w);
    w.dxfString(9, "$DWGCODEPAGE");
    w.dxfString(3, CodePage);
    w.dxfString(9, "$INSUNITS");
    w.dxfInt(70, 4);
    w.dxfString(9, "$MEASUREMENT");
    w.dxfInt(70, 1);
    w.sectionEnd();
    writeTables(dxf, w);
    writeBlocks(dxf, w);
    writeEntities(dxf, w, g);
    dxf.writeObjects(w);
    dxf.writeObjectsEnd(w);
    w.dxfEOF();
    return bytes;
}

void saveTemplateDxf(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templateDxf(geometry));
}

}  // namespace grifograf
