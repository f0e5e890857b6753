#include "cli.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <sstream>

#include "equal_temperament.h"
#include "exceptions.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "inputs.h"
#include "number_text.h"
#include "picture_height.h"
#include "plain_files.h"
#include "save_file.h"
#include "template_geometry.h"

#ifndef GRIFOGRAF_VERSION
#define GRIFOGRAF_VERSION "0"
#endif

namespace grifograf {
namespace {

constexpr const char* Usage =
    "usage: grifograf-cli [--scale TEXT] [--coef TEXT | --edo N[/R]] [--frets N]\n"
    "                     [--strings N] [--decimal C] [--json] [--html FILE]\n"
    "                     [--bmp FILE] [--csv FILE] [--svg FILE] [--dxf FILE]\n"
    "                     [--pdf FILE] [--paper NAME] [--units mm|in]\n"
    "                     [--nut-width MM] [--end-width MM] [--end-margin MM]\n"
    "                     [--slot-width MM] [--nut-strings MM]\n"
    "                     [--saddle-strings MM] [--treble-scale TEXT]\n"
    "                     [--perpendicular-fret N] [--saddle-setbacks S1/S2/...]\n"
    "                     [--nut-offsets O1/O2/...] [--zero-fret MM]\n"
    "                     [--short-string S@F]\n"
    "       grifograf-cli --help | --version\n";

// "  --csv FILE     " and its kind's help, for each kind of template file.
std::string templateFileHelp() {
    std::string text;
    for (const TemplateFileKind& kind : TemplateFileKinds) {
        std::string_view help = kind.help;
        std::string head = "  --" + std::string(kind.name) + " FILE";
        head.resize(17, ' ');
        for (size_t end; (end = help.find('\n')) != std::string_view::npos;
             help.remove_prefix(end + 1)) {
            text += head + std::string(help.substr(0, end)) + "\n";
            head.assign(17, ' ');
        }
        text += head + std::string(help) + "\n";
    }
    return text;
}

std::string helpText(const std::string& separator) {
    const TemplateSettings defaults;
    return "Lists each fret's distance from the nut, as the Grifograf window's table does.\n"
           "\n"
           "  --scale TEXT   scale length in mm, as typed in the window (default " +
           defaultScaleLengthText(",") +
           ")\n"
           "  --coef TEXT    interval coefficient, as typed (default " +
           defaultIntervalCoefText(",") +
           ")\n"
           "  --edo N[/R]    instead of --coef: the coefficient of N equal steps of the\n"
           "                 ratio R (default 2, the octave), N from " +
           IntToStr(MinTemperamentSteps) + " to " + IntToStr(MaxTemperamentSteps) +
           ", R above 1\n"
           "                 and at most " +
           IntToStr(static_cast<int32_t>(MaxTemperamentRatio)) +
           ", read as --scale is; the calculation runs on\n"
           "                 the single-precision value nearest the exact root, typed with\n"
           "                 just enough digits, and --json adds how far the frets lie\n"
           "                 from the exact temperament (edo_deviation_cents)\n"
           "  --frets N      number of frets, " +
           IntToStr(MinFrets) + " to " + IntToStr(MaxFrets) + " (default " +
           IntToStr(DefaultFrets) +
           ")\n"
           "  --strings N    number of strings, " +
           IntToStr(MinStrings) + " to " + IntToStr(MaxStrings) + " (default " +
           IntToStr(DefaultStrings) +
           ")\n"
           "  --decimal C    decimal separator (default: the locale's)\n"
           "  --json         print one JSON object instead of the table's lines\n"
           "  --html FILE    also save the table page to FILE, as named (Windows-1251)\n"
           "  --bmp FILE     also draw the picture and save it to FILE, as named\n"
           "\n"
           "The full-size template of the board, each file under exactly the name given:\n" +
           templateFileHelp() + "  --paper NAME   the PDF's paper: " + namesOf(Papers, true) +
           " for one page\n"
           "                 the size of the drawing (default " +
           std::string(paperName(defaults.paper)) +
           ")\n"
           "  --units U      " +
           namesOf(Units) + ", for the labels and the CSV (default " +
           std::string(unitsName(defaults.units)) +
           ")\n"
           "  --nut-width MM   board width at the nut (default " +
           settingText(defaults.nutWidth, separator) +
           ")\n"
           "  --end-width MM   board width at the last fret (default " +
           settingText(defaults.endWidth, separator) +
           ")\n"
           "  --end-margin MM  board beyond the last fret (default " +
           settingText(defaults.endMargin, separator) +
           ")\n"
           "  --slot-width MM  slots of this width; 0 draws centre lines (default " +
           settingText(defaults.slotWidth, separator) +
           ")\n"
           "  --nut-strings MM     the outer two strings' spread, centre to centre, at\n"
           "                       the nut (default: the nut width less " +
           settingText(NutStringsInset, separator) +
           ", or half of it\n"
           "                       on a nut narrower than " +
           settingText(2 * NutStringsInset, separator) +
           ")\n"
           "  --saddle-strings MM  the same at the saddle (default " +
           settingText(DefaultSaddleStrings, separator) +
           ", or less on a board\n"
           "                       too narrow for it)\n"
           "  --treble-scale TEXT  fanned frets: the first string's scale length, read as\n"
           "                       --scale is; --scale is then the last string's (default:\n"
           "                       the same as --scale, a square board)\n"
           "  --perpendicular-fret N\n"
           "                       the fret square to the centre line, 0 (the nut) to the\n"
           "                       number of frets (default " +
           IntToStr(defaults.perpendicularFret) +
           ")\n"
           "  --saddle-setbacks S1/S2/...\n"
           "                       each string's saddle point set back past its scale\n"
           "                       length, the first string's first; one value for all\n"
           "  --nut-offsets O1/O2/...\n"
           "                       each string's nut point moved towards the saddle\n"
           "  --zero-fret MM       a zero fret at the nut's place, the string guide MM\n"
           "                       behind it (0 to " +
           settingText(MaxZeroFretGuide, separator) +
           ")\n"
           "  --short-string S@F   the outer string S starts at fret F (a banjo's fifth\n"
           "                       string: 5@5); the frets below stop beside it\n"
           "None of these moves a fret. The widths, spreads, setbacks and offsets are in\n"
           "millimetres whatever --units says, read as --scale is.\n"
           "\n"
           "The default texts are written with the separator in force.\n";
}

struct UsageError {
    std::string reason;
};

struct Options {
    std::optional<std::string> scale;
    std::optional<std::string> coef;
    // --edo: the steps and the interval, once read, and the coefficient they give.
    struct Temperament {
        int steps;
        double ratio;
        float K;
    };
    std::optional<Temperament> edo;
    int frets = DefaultFrets;
    int strings = DefaultStrings;
    std::string separator;
    bool json = false;
    std::optional<std::string> html;
    std::optional<std::string> bmp;
    // Each template file's name, in the order of TemplateFileKinds.
    std::array<std::optional<std::string>, TemplateFileKinds.size()> templateFiles;
    TemplateSettings settings;
    bool help = false;
    bool version = false;
};

// The code point of `text` when it is exactly one well-formed UTF-8
// character (no overlong form, no surrogate, nothing beyond U+10FFFF), or -1.
int32_t singleCodePoint(const std::string& text) {
    if (text.empty()) {
        return -1;
    }
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t length = 0;
    uint32_t point = 0;
    uint32_t smallest = 0;
    if (byte(0) < 0x80) {
        length = 1;
        point = byte(0);
    } else if ((byte(0) & 0xE0) == 0xC0) {
        length = 2;
        point = byte(0) & 0x1Fu;
        smallest = 0x80;
    } else if ((byte(0) & 0xF0) == 0xE0) {
        length = 3;
        point = byte(0) & 0x0Fu;
        smallest = 0x800;
    } else if ((byte(0) & 0xF8) == 0xF0) {
        length = 4;
        point = byte(0) & 0x07u;
        smallest = 0x10000;
    } else {
        return -1;
    }
    if (text.size() != length) {
        return -1;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return -1;
        }
        point = point << 6 | (byte(i) & 0x3Fu);
    }
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return -1;
    }
    return static_cast<int32_t>(point);
}

// A separator must not be read as part of a number (a digit, a sign, an
// exponent's letter), nor be a blank or a control character, which a number's
// reading skips or the table's lines would break on.
bool canSeparateDecimals(int32_t point) {
    if ((point >= '0' && point <= '9') || point == '+' || point == '-' || point == 'E' ||
        point == 'e') {
        return false;
    }
    if (point <= 0x20 || (point >= 0x7F && point <= 0xA0)) {
        return false;
    }
    constexpr int32_t Blanks[] = {0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
    for (const int32_t blank : Blanks) {
        if (point == blank) {
            return false;
        }
    }
    return !(point >= 0x2000 && point <= 0x200A);
}

int listEntry(const std::string& option, const std::string& value, int low, int high) {
    int32_t number = 0;
    try {
        number = StrToInt(value);
    } catch (const EConvertError&) {
        number = low - 1;
    }
    if (number < low || number > high) {
        throw UsageError{option + " takes " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not '" + value + "'"};
    }
    return number;
}

// A template length: a number read as --scale is read, then as a double.
double lengthSetting(const std::string& option, const std::string& value,
                     const std::string& separator) {
    try {
        return toDouble(StrToFloat(value, separator));
    } catch (const EConvertError&) {
        throw UsageError{option + " takes a number of millimetres, not '" + value + "'"};
    }
}

// A setting for each string, or one for all: numbers read as --scale is,
// '/' between them.
std::vector<double> lengthListSetting(const std::string& option, const std::string& value,
                                      const std::string& separator) {
    try {
        return readLengthList(value, separator);
    } catch (const EConvertError&) {
        throw UsageError{option + " takes millimetres for each string, '/' between them, not '" +
                         value + "'"};
    }
}

// --edo N or N/R: N read as --frets is, R as --scale is (default 2); the
// coefficient from equalTemperamentCoefficient, whose refusal is a usage error.
Options::Temperament temperamentOption(const std::string& value, const std::string& separator) {
    const size_t slash = value.find('/');
    const std::string stepsText = value.substr(0, slash);
    int32_t steps = 0;
    double ratio = 2;
    try {
        steps = StrToInt(stepsText);
        if (slash != std::string::npos) {
            ratio = toDouble(StrToFloat(value.substr(slash + 1), separator));
        }
    } catch (const EConvertError&) {
        throw UsageError{"--edo takes N or N/R (N equal steps of the ratio R), not '" + value +
                         "'"};
    }
    try {
        return {steps, ratio, equalTemperamentCoefficient(steps, ratio)};
    } catch (const ETemperamentError& e) {
        throw UsageError{"--edo '" + value + "': " + e.message()};
    }
}

struct LengthOption {
    const char* name;
    void (*set)(TemplateSettings& settings, double millimetres);
};
constexpr LengthOption LengthOptions[] = {
    {"--nut-width", [](TemplateSettings& s, double mm) { s.nutWidth = mm; }},
    {"--end-width", [](TemplateSettings& s, double mm) { s.endWidth = mm; }},
    {"--end-margin", [](TemplateSettings& s, double mm) { s.endMargin = mm; }},
    {"--slot-width", [](TemplateSettings& s, double mm) { s.slotWidth = mm; }},
    {"--nut-strings", [](TemplateSettings& s, double mm) { s.nutStrings = mm; }},
    {"--saddle-strings", [](TemplateSettings& s, double mm) { s.saddleStrings = mm; }}};

const LengthOption* lengthOption(const std::string& name) {
    for (const LengthOption& option : LengthOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// The template file kind an option names ("--svg"), or -1.
int templateFileOption(std::string_view option) {
    for (size_t i = 0; i < TemplateFileKinds.size(); ++i) {
        if (option.substr(0, 2) == "--" && option.substr(2) == TemplateFileKinds[i].name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool wantsTemplate(const Options& options) {
    return std::any_of(options.templateFiles.begin(), options.templateFiles.end(),
                       [](const auto& file) { return file.has_value(); });
}

// The table page and the picture are drawn or written through Qt, and so are
// the template files that the Qt program writes.
bool needsQt(const Options& options) {
    for (size_t i = 0; i < TemplateFileKinds.size(); ++i) {
        if (options.templateFiles[i] && TemplateFileKinds[i].qtProgram) {
            return true;
        }
    }
    return options.html || options.bmp;
}

// Two outputs that name one file would replace it twice, and the first would
// be lost: refused before anything runs. A device, a FIFO or one of the
// command's own descriptors takes both, in place.
void refuseOneFileTwice(const Options& options) {
    std::vector<std::pair<std::string, const std::optional<std::string>&>> outputs{
        {"--html", options.html}, {"--bmp", options.bmp}};
    for (size_t i = 0; i < TemplateFileKinds.size(); ++i) {
        outputs.emplace_back("--" + std::string(TemplateFileKinds[i].name),
                             options.templateFiles[i]);
    }
    struct Named {
        std::string option;
        const std::string& fileName;
        std::string key;
    };
    std::vector<Named> named;
    for (const auto& [option, fileName] : outputs) {
        if (!fileName) {
            continue;
        }
        std::string key = replacedFileKey(*fileName);
        for (const Named& earlier : named) {
            if (!key.empty() && key == earlier.key) {
                throw UsageError{earlier.option + " '" + earlier.fileName + "' and " + option +
                                 " '" + *fileName + "' name the same file"};
            }
        }
        named.push_back({option, *fileName, std::move(key)});
    }
}

// Options take their value from the next argument exactly as given (it may be
// empty or begin with "-"), or after "=" in the same argument.
Options parse(const std::vector<std::string>& arguments, const std::string& systemSeparator) {
    Options options;
    options.separator = systemSeparator;
    // The lengths are read once the separator in force is known.
    std::vector<std::pair<const LengthOption*, std::string>> lengths;
    std::optional<std::string> saddleSetbacks;
    std::optional<std::string> nutOffsets;
    std::optional<std::string> zeroFret;
    std::optional<std::string> edo;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const size_t equals = name.find('=');
            name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw UsageError{name + " needs a value"};
            }
            return arguments[++i];
        };
        if (name == "--scale") {
            options.scale = value();
        } else if (name == "--coef") {
            options.coef = value();
        } else if (name == "--edo") {
            edo = value();
        } else if (name == "--frets") {
            options.frets = listEntry(name, value(), MinFrets, MaxFrets);
        } else if (name == "--strings") {
            options.strings = listEntry(name, value(), MinStrings, MaxStrings);
        } else if (name == "--decimal") {
            options.separator = value();
            const int32_t point = singleCodePoint(options.separator);
            if (point < 0) {
                throw UsageError{"--decimal takes one character, not '" + options.separator + "'"};
            }
            if (!canSeparateDecimals(point)) {
                throw UsageError{"--decimal takes a character that can separate decimals, not '" +
                                 options.separator + "'"};
            }
        } else if (name == "--html") {
            options.html = value();
        } else if (name == "--bmp") {
            options.bmp = value();
        } else if (const int kind = templateFileOption(name); kind >= 0) {
            options.templateFiles[static_cast<size_t>(kind)] = value();
        } else if (name == "--paper") {
            const std::string paper = value();
            const auto known = paperFromName(paper);
            if (!known) {
                throw UsageError{"--paper takes " + namesOf(Papers) + ", not '" + paper + "'"};
            }
            options.settings.paper = *known;
        } else if (name == "--units") {
            const std::string units = value();
            const auto known = unitsFromName(units);
            if (!known) {
                throw UsageError{"--units takes " + namesOf(Units) + ", not '" + units + "'"};
            }
            options.settings.units = *known;
        } else if (const LengthOption* length = lengthOption(name)) {
            lengths.emplace_back(length, value());
        } else if (name == "--treble-scale") {
            // Kept as typed: the template reads it as the calculation reads
            // --scale, with the separator in force. Empty, it would stand for
            // a square board, which leaving the option out already gives.
            options.settings.trebleScale = value();
            if (options.settings.trebleScale.empty()) {
                throw UsageError{
                    "--treble-scale takes the first string's scale length, not '': leave it out "
                    "for a square board"};
            }
        } else if (name == "--saddle-setbacks") {
            saddleSetbacks = value();
        } else if (name == "--nut-offsets") {
            nutOffsets = value();
        } else if (name == "--zero-fret") {
            zeroFret = value();
        } else if (name == "--short-string") {
            const std::string text = value();
            try {
                options.settings.shortString = readShortString(text);
            } catch (const EConvertError&) {
                throw UsageError{"--short-string takes a string and a fret as S@F, not '" + text +
                                 "'"};
            }
        } else if (name == "--perpendicular-fret") {
            options.settings.perpendicularFret = listEntry(name, value(), 0, MaxFrets);
        } else if (name == "--json" && !inlineValue) {
            options.json = true;
        } else if (name == "--help" && !inlineValue) {
            options.help = true;
        } else if (name == "--version" && !inlineValue) {
            options.version = true;
        } else {
            throw UsageError{"unknown option '" + arguments[i] + "'"};
        }
    }
    for (const auto& [length, text] : lengths) {
        length->set(options.settings, lengthSetting(length->name, text, options.separator));
    }
    if (saddleSetbacks) {
        options.settings.saddleSetbacks =
            lengthListSetting("--saddle-setbacks", *saddleSetbacks, options.separator);
    }
    if (nutOffsets) {
        options.settings.nutOffsets =
            lengthListSetting("--nut-offsets", *nutOffsets, options.separator);
    }
    if (zeroFret) {
        options.settings.zeroFret = lengthSetting("--zero-fret", *zeroFret, options.separator);
    }
    if (edo) {
        if (options.coef) {
            throw UsageError{"--edo and --coef both give the interval coefficient: give one"};
        }
        // The calculation reads the coefficient's text as if it had been typed.
        options.edo = temperamentOption(*edo, options.separator);
        options.coef = coefficientText(options.edo->K, options.separator);
    }
    refuseOneFileTwice(options);
    return options;
}

// Shortest text that reads back to the same float; null where not finite.
std::string jsonNumber(float value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Shortest text that reads back to the same double.
std::string jsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Keeps the table's texts and each fret's numbers as the calculation gives them.
class ResultTable : public GridCells {
public:
    ResultTable() : GridCells(TableColumns, InitialTableRows) {}
    struct Fret {
        float spacing;
        float position;
    };
    std::vector<Fret> frets;

    void fretComputed(int32_t, float spacing, float position) override {
        frets.push_back({spacing, position});
    }
};

// The treble side of a fanned board, for the JSON: its calculation's M and
// its table's spacings and positions.
struct TrebleSide {
    float scaleLength = 0;
    ResultTable table;
};

void printJson(std::ostream& out, const FretCalcResult& result, const ResultTable& table,
               int32_t pictureHeightShown, const std::optional<Options::Temperament>& edo,
               const TrebleSide* treble, const TemplateGeometry* geometry) {
    out << "{\"scale_length\": " << jsonNumber(result.ScaleLength)
        << ", \"interval_coef\": " << jsonNumber(result.IntervalCoef);
    if (edo) {
        out << ", \"edo_deviation_cents\": "
            << jsonNumber(largestDeviationCents(result.IntervalCoef, edo->steps, edo->ratio,
                                                result.FretCount));
    }
    out << ", \"picture_height\": " << pictureHeightShown
        << ", \"last_fret_pos\": " << jsonNumber(result.LastFretPos);
    if (treble) {
        out << ", \"treble_scale_length\": " << jsonNumber(treble->scaleLength);
    }
    if (geometry && geometry->peg) {
        out << ", \"short_string\": {\"string\": " << geometry->peg->string
            << ", \"fret\": " << geometry->peg->fret << "}";
    }
    out << ", \"frets\": [";
    for (size_t i = 0; i < table.frets.size(); ++i) {
        const auto row = static_cast<int32_t>(i + 1);
        out << (i == 0 ? "" : ", ") << "{\"fret\": " << row
            << ", \"spacing\": " << jsonNumber(table.frets[i].spacing)
            << ", \"position\": " << jsonNumber(table.frets[i].position);
        if (treble && i < treble->table.frets.size()) {
            out << ", \"treble_spacing\": " << jsonNumber(treble->table.frets[i].spacing)
                << ", \"treble_position\": " << jsonNumber(treble->table.frets[i].position);
        }
        if (geometry && geometry->peg && i < geometry->frets.size()) {
            out << ", \"strings_crossed\": " << geometry->frets[i].stringsCrossed;
        }
        out << ", \"text\": " << jsonString(table.cell(1, row)) << "}";
    }
    out << "]}\n";
}

}  // namespace

std::string stopMessage(int signal, const std::string& fileName, bool partlyWritten) {
    std::string message = "grifograf-cli: stopped by signal " + std::to_string(signal);
    if (const char* name = strsignal(signal)) {
        message += std::string(" (") + name + ")";
    }
    if (!fileName.empty()) {
        message += " while saving " + fileName +
                   (partlyWritten ? ", which received only part of the file"
                                  : ", which is left as it was");
    }
    return message;
}

int runCli(const std::vector<std::string>& arguments, const std::string& systemSeparator,
           std::ostream& out, std::ostream& err, QtFiles* qt) {
    Options options;
    try {
        options = parse(arguments, systemSeparator);
    } catch (const UsageError& e) {
        err << "grifograf-cli: " << e.reason << "\n" << Usage;
        return ExitUsage;
    }
    if (options.help) {
        out << Usage << "\n" << helpText(options.separator);
        return ExitOk;
    }
    if (options.version) {
        out << "grifograf-cli " << GRIFOGRAF_VERSION << "\n";
        return ExitOk;
    }
    if (needsQt(options) && qt == nullptr) {
        return ExitHandOver;
    }

    const CalculationInputs inputs{
        options.scale.value_or(defaultScaleLengthText(options.separator)),
        options.coef.value_or(defaultIntervalCoefText(options.separator)), IntToStr(options.frets),
        IntToStr(options.strings)};
    ResultTable table;
    FretSpacing spacing{};
    std::ostringstream text;
    std::string saving;  // the file being saved
    try {
        // The picture is drawn only when it is wanted: the table alone needs
        // the calculation's first half. The picture's glyphs and the PDF's
        // fonts need the application object; the other files do not.
        if (options.bmp || options.templateFiles[templateFileIndex(TemplateFile::Pdf)]) {
            qt->beforeDrawing();
        }
        const FretCalcResult result =
            options.bmp ? qt->calculateAndDraw(inputs, options.separator, table, spacing)
                        : CalcFretTable(inputs, options.separator, table, spacing);
        // A template that cannot be drawn is refused before any file is written.
        // The JSON says which frets stop beside a short string, as the
        // template draws them.
        std::optional<TemplateGeometry> geometry;
        if (wantsTemplate(options) || (options.json && options.settings.shortString)) {
            geometry = buildTemplate(completedCalculation(result, inputs, options.separator),
                                     options.settings);
        }
        std::optional<TrebleSide> treble;
        if (options.json && !options.settings.trebleScale.empty()) {
            treble.emplace();
            treble->scaleLength =
                trebleCalculation(completedCalculation(result, inputs, options.separator),
                                  options.settings.trebleScale, &treble->table)
                    .scaleLength;
        }
        // So are an empty picture and PDF pages that cannot be laid out: a
        // refusal leaves every file as it was.
        if (options.bmp) {
            qt->checkPicture();
        }
        if (options.templateFiles[templateFileIndex(TemplateFile::Pdf)]) {
            qt->layOutTemplatePdf(*geometry);
        }
        if (options.html) {
            saving = *options.html;
            qt->saveTablePage(*options.html, inputs, table);
        }
        if (options.bmp) {
            saving = *options.bmp;
            qt->savePicture(*options.bmp);
        }
        for (size_t i = 0; i < TemplateFileKinds.size(); ++i) {
            if (const auto& fileName = options.templateFiles[i]) {
                saving = *fileName;
                const TemplateFileKind& kind = TemplateFileKinds[i];
                if (kind.qtProgram) {
                    qt->saveTemplateFile(kind.file, *fileName, *geometry);
                } else {
                    saveTemplateFileWithoutQt(kind.file, *fileName, *geometry);
                }
            }
        }
        saving.clear();
        if (options.json) {
            // The height the window's picture control takes from M as soon as
            // the calculation has read it, drawn or not.
            printJson(text, result, table, pictureHeight(result.ScaleLength), options.edo,
                      treble ? &*treble : nullptr, geometry ? &*geometry : nullptr);
        } else {
            for (int32_t r = 1; r <= result.FretCount; ++r) {
                text << table.cell(0, r) << '\t' << table.cell(1, r) << '\n';
            }
        }
    } catch (const SaveStopped& e) {
        err << stopMessage(e.signal(), saving, e.partlyWritten()) << "\n";
        return ExitSignalBase + e.signal();
    } catch (const Exception& e) {
        err << errorBoxText(e.message()) << "\n";
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        // Memory ran out (ulimit -v, a huge template): told as a bitmap over
        // its budget is; no file was replaced by a partial one.
        err << errorBoxText(EOutOfResources().message()) << "\n";
        return ExitFailure;
    }
    if (const int signal = saveStopSignal()) {
        err << stopMessage(signal, "") << "\n";
        return ExitSignalBase + signal;
    }
    out << text.str();
    return ExitOk;
}

}  // namespace grifograf
