// Writes what the core makes of a seeded set of inputs, case after case: the
// table's texts, the picture's BMP and the table page; the template's CSV,
// DXF, SVG and printed pages for every paper, both units, with and without
// slots. The native and the WebAssembly builds
// must write the same bytes.
//
// Usage: core_cases OUTPUT
//
// Texts are written as they are. A BMP is written losslessly but short: its
// header in hexadecimal, then its pixel words as runs ("value*count"), so
// every byte of it is compared without writing megabytes per case.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bitmap_file.h"
#include "csv_file.h"
#include "dxf_file.h"
#include "exceptions.h"
#include "fretboard.h"
#include "grid_cells.h"
#include "image.h"
#include "number_text.h"
#include "svg_file.h"
#include "svg_pages.h"
#include "table_page.h"
#include "template_geometry.h"

namespace grifograf {
namespace {

struct Case {
    CalculationInputs inputs;
    TemplateSettings settings;
};

// Numbers from the engine's own output only: mt19937 is the same everywhere,
// the standard's distributions are not.
class Seeded {
public:
    explicit Seeded(uint32_t seed) : engine_(seed) {}
    uint32_t below(uint32_t bound) { return static_cast<uint32_t>(engine_() % bound); }

private:
    std::mt19937 engine_;
};

// Up to two whole digits (padded) and `decimals` decimals.
std::string decimalText(Seeded& random, uint32_t whole, uint32_t decimals) {
    std::string text = std::to_string(100 + random.below(whole) % 100).substr(1);
    if (decimals > 0) {
        text += ',';
        for (uint32_t k = 0; k < decimals; ++k) {
            text += static_cast<char>('0' + random.below(10));
        }
    }
    return text;
}

const PaperSize Papers[] = {PaperSize::A4, PaperSize::Letter, PaperSize::Legal, PaperSize::A3,
                            PaperSize::Fit};

std::vector<Case> cases() {
    std::vector<Case> all;
    const CalculationInputs defaults{"647,7", "1,05946", "21", "6"};
    // The defaults, and every paper with both units and a slot or none.
    for (const PaperSize paper : Papers) {
        for (const LengthUnit units : {LengthUnit::Millimetres, LengthUnit::Inches}) {
            for (const double slot : {0.0, 0.6}) {
                TemplateSettings settings;
                settings.paper = paper;
                settings.units = units;
                settings.slotWidth = slot;
                all.push_back({defaults, settings});
            }
        }
    }
    // The edge inputs of the calculation's tests: the fewest and most frets,
    // texts that are no number, zero, negative and enormous values.
    const CalculationInputs edges[] = {
        {"647,7", "1,05946", "2", "4"},    {"647,7", "1,05946", "50", "5"},
        {"300", "1,05946", "50", "6"},     {"1100", "1,05946", "2", "6"},
        {"0", "1,05946", "21", "6"},       {"647,7", "0", "21", "6"},
        {"-450", "1,05946", "21", "6"},    {"647,7", "-1,05946", "21", "6"},
        {"abc", "1,05946", "21", "6"},     {"647,7", "", "21", "6"},
        {" 647,7", "1,05946", "21", "6"},  {"647.7", "1,05946", "21", "6"},
        {"6,477E2", "1,05946", "21", "6"}, {"1e39", "1,05946", "21", "6"},
        {"647,7", "1", "21", "6"},         {"647,7", "1,5", "50", "6"},
        {"647,7", "1,0000001", "50", "6"}, {"3,4028235E38", "1,05946", "2", "6"},
        {"0,0001", "1,05946", "21", "6"},  {"647,7", "1,05946", "x", "6"},
        {"647,7", "1,05946", "21", "3"},   {"647,70000000001", "1,05946", "21", "6"},
        {"2000", "1,05946", "50", "6"},    {"647,7", "2", "21", "6"},
    };
    for (const CalculationInputs& inputs : edges) {
        all.push_back({inputs, {}});
    }
    // Random inputs in range, with random template settings.
    Seeded random(20261217);
    while (all.size() < 220) {
        Case c;
        c.inputs.scaleLength = decimalText(random, 800, random.below(4));
        // 300 to 1099 mm in all
        c.inputs.scaleLength.insert(0, 1, static_cast<char>('3' + random.below(7)));
        // 1,02000 to 1,09999
        c.inputs.intervalCoef = "1,0" + std::to_string(20000 + random.below(80000)).substr(1);
        c.inputs.fretCount = IntToStr(static_cast<int32_t>(2 + random.below(49)));
        c.inputs.stringCount = IntToStr(static_cast<int32_t>(4 + random.below(3)));
        c.settings.paper = Papers[random.below(5)];
        c.settings.units = random.below(2) == 0 ? LengthUnit::Millimetres : LengthUnit::Inches;
        c.settings.slotWidth = random.below(2) == 0 ? 0.0 : (1 + random.below(8)) / 10.0;
        c.settings.nutWidth = 40 + random.below(8);
        c.settings.endWidth = 50 + random.below(10);
        c.settings.endMargin = random.below(12);
        all.push_back(c);
    }
    // Fanned boards: the treble side shorter and longer, a square nut and a
    // square last fret, slots, inches, the strings' spreads given, and treble
    // scales the calculation or the board refuses.
    struct Fan {
        CalculationInputs inputs;
        const char* treble;
        int32_t square;
        double slot;
        LengthUnit units;
        PaperSize paper;
    };
    const Fan fans[] = {
        {{"686", "1,05946", "24", "6"}, "648", 8, 0, LengthUnit::Millimetres, PaperSize::A4},
        {{"686", "1,05946", "24", "6"}, "648", 8, 0.6, LengthUnit::Inches, PaperSize::Fit},
        {{"648", "1,0594631", "22", "5"}, "686,5", 7, 0.5, LengthUnit::Millimetres, PaperSize::A3},
        {{"864", "1,05946", "24", "4"}, "810", 0, 0, LengthUnit::Millimetres, PaperSize::Letter},
        {{"686", "1,05946", "24", "6"}, "648", 24, 0, LengthUnit::Millimetres, PaperSize::Legal},
        {{"686", "1,05946", "24", "6"}, "abc", 8, 0, LengthUnit::Millimetres, PaperSize::A4},
        {{"686", "1,05946", "24", "6"}, "300", 8, 0, LengthUnit::Millimetres, PaperSize::A4},
        {{"686", "1,05946", "21", "6"}, "648", 22, 0, LengthUnit::Millimetres, PaperSize::A4},
    };
    for (const Fan& fan : fans) {
        Case c{fan.inputs, {}};
        c.settings.trebleScale = fan.treble;
        c.settings.perpendicularFret = fan.square;
        c.settings.slotWidth = fan.slot;
        c.settings.units = fan.units;
        c.settings.paper = fan.paper;
        all.push_back(c);
    }
    {
        Case c{{"864", "1,05946", "24", "4"}, {}};
        c.settings.trebleScale = "810";
        c.settings.perpendicularFret = 7;
        c.settings.nutWidth = 45;
        c.settings.endWidth = 70;
        c.settings.nutStrings = 36;
        c.settings.saddleStrings = 60;
        all.push_back(c);
    }
    return all;
}

class Output {
public:
    explicit Output(const char* name) : file_(std::fopen(name, "wb")) {}
    ~Output() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    bool open() const { return file_ != nullptr; }
    bool close() {
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }
    void text(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), file_); }
    // A named part: its length, then its bytes as they are.
    void part(const std::string& name, const std::string& bytes) {
        text(name + " " + std::to_string(bytes.size()) + "\n");
        text(bytes);
        text("\n");
    }

private:
    std::FILE* file_;
};

std::string hexBytes(const std::string& bytes, size_t from, size_t to) {
    static const char* const Digits = "0123456789abcdef";
    std::string out;
    for (size_t i = from; i < to && i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += Digits[byte >> 4];
        out += Digits[byte & 15];
    }
    return out;
}

// The BMP, every byte of it: the header as hexadecimal, then the pixel
// words (4 bytes, as stored) in runs of equal words.
std::string bitmapRuns(const std::string& file) {
    const size_t header = file.size() < 54 ? file.size() : 54;
    std::string out = "header " + hexBytes(file, 0, header) + "\n";
    size_t i = header;
    while (i + 4 <= file.size()) {
        size_t run = 1;
        while (i + 4 * (run + 1) <= file.size() && file.compare(i + 4 * run, 4, file, i, 4) == 0) {
            ++run;
        }
        out += hexBytes(file, i, i + 4) + "*" + std::to_string(run) + "\n";
        i += 4 * run;
    }
    out += "tail " + hexBytes(file, i, file.size()) + "\n";
    return out;
}

// The settings, in words of the case printer's own (the geometry's texts are
// part of what is compared).
std::string settingsText(const TemplateSettings& s) {
    const char* const paperNames[] = {"A4", "Letter", "Legal", "A3", "Fit"};
    char text[200];
    std::snprintf(text, sizeof text, "%s %s nut %.3f end %.3f margin %.3f slot %.3f",
                  paperNames[static_cast<int>(s.paper)],
                  s.units == LengthUnit::Inches ? "in" : "mm", s.nutWidth, s.endWidth, s.endMargin,
                  s.slotWidth);
    std::string out = text;
    if (!s.trebleScale.empty() || s.perpendicularFret != 0 || s.nutStrings || s.saddleStrings) {
        std::snprintf(text, sizeof text, " treble '%s' square %d strings %.3f %.3f",
                      s.trebleScale.c_str(), static_cast<int>(s.perpendicularFret),
                      s.nutStrings.value_or(-1), s.saddleStrings.value_or(-1));
        out += text;
    }
    return out;
}

void writeCase(Output& out, size_t number, const Case& c) {
    const CalculationInputs& in = c.inputs;
    out.text("case " + std::to_string(number) + ": '" + in.scaleLength + "' '" + in.intervalCoef +
             "' '" + in.fretCount + "' '" + in.stringCount + "' " + settingsText(c.settings) +
             "\n");
    GridCells table(2, 5);
    Image image(InitialPictureWidth, InitialPictureHeight);
    FretSpacing spacing{};
    FretCalcResult result{};
    bool completed = false;
    try {
        result = runCalculationCommand(in, ",", table, image, spacing);
        completed = true;
    } catch (const Exception& failure) {
        out.text("failure: " + failure.message() + "\n");
    }
    std::string cells;
    for (int32_t row = 0; row < table.rowCount(); ++row) {
        cells += table.cell(0, row) + "\t" + table.cell(1, row) + "\n";
    }
    out.part("table", cells);
    out.text("image " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
             "\n");
    if (image.drawnBitmap() != nullptr) {
        out.part("bmp", bitmapRuns(encodeBitmapFile(*image.drawnBitmap())));
    }
    try {
        out.part("html", encodeTablePage(tablePageLines(in, table)));
    } catch (const Exception& failure) {
        out.text("html failure: " + failure.message() + "\n");
    }
    if (!completed) {
        return;
    }
    try {
        const TemplateGeometry geometry =
            buildTemplate(completedCalculation(result, in, ","), c.settings);
        out.part("csv", templateCsv(geometry));
        out.part("dxf", templateDxf(geometry));
        out.part("svg", templateSvg(geometry));
        // The printed pages, for the paper of the settings.
        const std::vector<std::string> pages =
            templateSvgPages(PageModel::forPaper(geometry, c.settings.paper));
        for (size_t page = 0; page < pages.size(); ++page) {
            out.part("svg page " + std::to_string(page + 1), pages[page]);
        }
    } catch (const Exception& failure) {
        out.text("template failure: " + failure.message() + "\n");
    }
}

}  // namespace
}  // namespace grifograf

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: core_cases OUTPUT\n");
        return 2;
    }
    grifograf::Output out(argv[1]);
    if (!out.open()) {
        std::fprintf(stderr, "core_cases: cannot write %s\n", argv[1]);
        return 1;
    }
    const auto all = grifograf::cases();
    for (size_t k = 0; k < all.size(); ++k) {
        grifograf::writeCase(out, k, all[k]);
    }
    return out.close() ? 0 : 1;
}
