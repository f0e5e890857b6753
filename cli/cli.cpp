#include "cli.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>

#include "bitmap_file.h"
#include "decimal_text.h"
#include "equal_temperament.h"
#include "exceptions.h"
#include "fret_table.h"
#include "fretboard.h"
#include "grid_cells.h"
#include "image.h"
#include "inputs.h"
#include "number_text.h"
#include "picture_height.h"
#include "plain_files.h"
#include "save_file.h"
#include "table_page.h"
#include "template_geometry.h"
#include "template_settings.h"
#include "utf8.h"

#ifndef GRIFOGRAF_VERSION
#define GRIFOGRAF_VERSION "0"
#endif

namespace grifograf {
namespace {

// The settings as the usage and the help list them: the paper and the units,
// which choose how the files are laid out, before the drawing's own.
std::vector<const TemplateSetting*> settingsInHelpOrder() {
    std::vector<const TemplateSetting*> ordered;
    for (const bool choice : {true, false}) {
        for (const TemplateSetting& setting : TemplateSettingTable) {
            const bool isChoice =
                setting.kind() == SettingKind::Paper || setting.kind() == SettingKind::Units;
            if (isChoice == choice) {
                ordered.push_back(&setting);
            }
        }
    }
    return ordered;
}

// The synopsis, wrapped before column 79 under its first option.
std::string usageText() {
    std::vector<std::string> options{"[--scale TEXT]", "[--coef TEXT | --edo N[/R]]",
                                     "[--frets N]",    "[--strings N]",
                                     "[--decimal C]",  "[--json]",
                                     "[--html FILE]",  "[--bmp FILE]"};
    for (const TemplateFileKind& kind : TemplateFileKinds) {
        options.push_back("[--" + std::string(kind.name) + " FILE]");
    }
    for (const TemplateSetting* setting : settingsInHelpOrder()) {
        options.push_back("[" + std::string(setting->option) + " " +
                          std::string(setting->usageValue) + "]");
    }
    constexpr size_t Width = 78;
    const std::string head = "usage: grifograf-cli ";
    std::string text = head;
    size_t lineLength = head.size();
    for (size_t i = 0; i < options.size(); ++i) {
        if (i > 0 && lineLength + 1 + options[i].size() > Width) {
            text += "\n" + std::string(head.size(), ' ');
            lineLength = head.size();
        } else if (i > 0) {
            text += ' ';
            ++lineLength;
        }
        text += options[i];
        lineLength += options[i].size();
    }
    return text + "\n       grifograf-cli --help | --version\n";
}

// An option's help: `head` padded to `column`, or on a line of its own when
// it reaches it, then each line of `help` from that column.
std::string optionHelp(std::string head, size_t column, std::string_view help) {
    std::string text;
    if (head.size() >= column) {
        text += head + "\n";
        head.clear();
    }
    head.resize(column, ' ');
    for (size_t end; (end = help.find('\n')) != std::string_view::npos;
         help.remove_prefix(end + 1)) {
        text += head + std::string(help.substr(0, end)) + "\n";
        head.assign(column, ' ');
    }
    return text + head + std::string(help) + "\n";
}

// "  --csv FILE     " and its kind's help, for each kind of template file.
std::string templateFileHelp() {
    std::string text;
    for (const TemplateFileKind& kind : TemplateFileKinds) {
        text += optionHelp("  --" + std::string(kind.name) + " FILE", 17, kind.help);
    }
    return text;
}

std::string settingsHelp(const std::string& separator) {
    std::string text;
    for (const TemplateSetting* setting : settingsInHelpOrder()) {
        text +=
            optionHelp("  " + std::string(setting->option) + " " + std::string(setting->helpValue),
                       static_cast<size_t>(setting->helpColumn),
                       settingDescription(*setting, setting->help, separator));
    }
    return text;
}

std::string helpText(const std::string& separator) {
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
           templateFileHelp() + settingsHelp(separator) +
           "The widths and spreads are in millimetres whatever --units says, read as\n"
           "--scale is.\n"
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
// character, or -1.
int32_t singleCodePoint(const std::string& text) {
    if (text.empty()) {
        return -1;
    }
    const Utf8Character read = utf8CharacterAt(text, 0);
    return read.length != 0 && read.length == text.size() ? static_cast<int32_t>(read.character)
                                                          : -1;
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
// Empty is no number here: leaving the option out gives the default.
void readLengthSetting(const TemplateSetting& setting, const std::string& value,
                       const std::string& separator, TemplateSettings& settings) {
    try {
        if (value.empty()) {
            throw EConvertError("");
        }
        readSetting(setting, settings, value, separator);
    } catch (const EConvertError&) {
        throw UsageError{std::string(setting.option) + " takes a number of millimetres, not '" +
                         value + "'"};
    }
}

// A whole number as StrToInt writes one (blanks, a sign, digits), however large.
bool wholeNumber(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return false;
    }
    text.remove_prefix(first);
    if (text.front() == '+' || text.front() == '-') {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// --edo N or N/R: N read as --frets is, R as --scale is (default 2); the
// coefficient from equalTemperamentCoefficient, whose refusal is a usage error.
Options::Temperament temperamentOption(const std::string& value, const std::string& separator) {
    const size_t slash = value.find('/');
    const std::string stepsText = value.substr(0, slash);
    const auto refused = [&value](const std::string& reason) {
        return UsageError{"--edo '" + value + "': " + reason};
    };
    int32_t steps = 0;
    double ratio = 2;
    try {
        steps = StrToInt(stepsText);
    } catch (const EConvertError&) {
        // A whole number beyond an integer's range is out of range as well.
        if (wholeNumber(stepsText)) {
            steps = stepsText.find('-') == std::string::npos ? MaxTemperamentSteps + 1
                                                             : MinTemperamentSteps - 1;
        } else {
            throw UsageError{"--edo takes N or N/R (N equal steps of the ratio R), not '" + value +
                             "'"};
        }
    }
    if (slash != std::string::npos) {
        const std::string ratioText = value.substr(slash + 1);
        try {
            ratio = toDouble(StrToFloat(ratioText, separator));
        } catch (const EConvertError&) {
            // A ratio written with the other usual separator ("1.5" under a
            // comma locale) is a matter of the separator, not of the form.
            for (const char* other : {".", ","}) {
                try {
                    if (other != separator) {
                        StrToFloat(ratioText, other);
                        throw refused("the ratio '" + ratioText +
                                      "' is not a number written with the decimal separator '" +
                                      separator + "' (the locale's, or give --decimal)");
                    }
                } catch (const EConvertError&) {
                }
            }
            throw UsageError{"--edo takes N or N/R (N equal steps of the ratio R), not '" + value +
                             "'"};
        }
    }
    try {
        return {steps, ratio, equalTemperamentCoefficient(steps, ratio)};
    } catch (const ETemperamentError& e) {
        throw refused(e.message());
    }
}

// The template setting an option names ("--nut-width"), or null.
const TemplateSetting* settingOption(std::string_view option) {
    for (const TemplateSetting& setting : TemplateSettingTable) {
        if (option == setting.option) {
            return &setting;
        }
    }
    return nullptr;
}

// A setting's value as the batch command takes it. The lengths are read
// once the separator in force is known.
void takeSetting(const TemplateSetting& setting, const std::string& value,
                 TemplateSettings& settings,
                 std::vector<std::pair<const TemplateSetting*, std::string>>& lengths) {
    const std::string option(setting.option);
    switch (setting.kind()) {
        case SettingKind::Length:
        case SettingKind::OptionalLength:
            lengths.emplace_back(&setting, value);
            return;
        case SettingKind::Text:
            // Kept as typed: the template reads it as the calculation reads
            // --scale, with the separator in force. Empty, it would stand for
            // the default, which leaving the option out already gives.
            if (value.empty()) {
                throw UsageError{option + " " + std::string(setting.emptyRefusal)};
            }
            readSetting(setting, settings, value, "");
            return;
        case SettingKind::Fret:
            settings.*std::get<int32_t TemplateSettings::*>(setting.member) =
                listEntry(option, value, 0, MaxFrets);
            return;
        case SettingKind::Paper:
        case SettingKind::Units:
            try {
                readSetting(setting, settings, value, "");
            } catch (const ETemplateError&) {
                throw UsageError{option + " takes " + settingNames(setting) + ", not '" + value +
                                 "'"};
            }
            return;
    }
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

// Only the PDF is written through Qt.
bool needsQt(const Options& options) {
    return options.templateFiles[templateFileIndex(TemplateFile::Pdf)].has_value();
}

// The files the run saves, in the order it saves them.
std::vector<std::string> outputNames(const Options& options) {
    std::vector<std::string> names;
    for (const std::optional<std::string>& output : {options.html, options.bmp}) {
        if (output) {
            names.push_back(*output);
        }
    }
    for (const std::optional<std::string>& output : options.templateFiles) {
        if (output) {
            names.push_back(*output);
        }
    }
    return names;
}

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : ", ") + names[i];
    }
    return text;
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

// An output option names one file: given twice, the first file would silently
// not be written, so it is refused before anything runs.
void setOutput(std::optional<std::string>& output, const std::string& option,
               const std::string& fileName) {
    if (output) {
        throw UsageError{option + " is given twice ('" + *output + "' and '" + fileName +
                         "'): give it once"};
    }
    output = fileName;
}

// Options take their value from the next argument exactly as given (it may be
// empty or begin with "-"), or after "=" in the same argument.
Options parse(const std::vector<std::string>& arguments, const std::string& systemSeparator) {
    Options options;
    options.separator = systemSeparator;
    // The lengths are read once the separator in force is known.
    std::vector<std::pair<const TemplateSetting*, std::string>> lengths;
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
            setOutput(options.html, name, value());
        } else if (name == "--bmp") {
            setOutput(options.bmp, name, value());
        } else if (const int kind = templateFileOption(name); kind >= 0) {
            setOutput(options.templateFiles[static_cast<size_t>(kind)], name, value());
        } else if (const TemplateSetting* setting = settingOption(name)) {
            takeSetting(*setting, value(), options.settings, lengths);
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
    for (const auto& [setting, text] : lengths) {
        readLengthSetting(*setting, text, options.separator, options.settings);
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

// Shortest text that reads back to the same value; null where not finite.
template <typename Number>
std::string jsonNumber(Number value) {
    return std::isfinite(value) ? shortestText(value) : "null";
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

void printJson(std::ostream& out, const FretCalcResult& result, const ResultTable& table,
               int32_t pictureHeightShown, const std::optional<Options::Temperament>& edo) {
    out << "{\"scale_length\": " << jsonNumber(result.ScaleLength)
        << ", \"interval_coef\": " << jsonNumber(result.IntervalCoef);
    if (edo) {
        out << ", \"edo_deviation_cents\": "
            << jsonNumber(largestDeviationCents(result.IntervalCoef, edo->steps, edo->ratio,
                                                result.FretCount));
    }
    out << ", \"picture_height\": " << pictureHeightShown
        << ", \"last_fret_pos\": " << jsonNumber(result.LastFretPos) << ", \"frets\": [";
    for (size_t i = 0; i < table.frets.size(); ++i) {
        const auto row = static_cast<int32_t>(i + 1);
        out << (i == 0 ? "" : ", ") << "{\"fret\": " << row
            << ", \"spacing\": " << jsonNumber(table.frets[i].spacing)
            << ", \"position\": " << jsonNumber(table.frets[i].position)
            << ", \"text\": " << jsonString(table.cell(1, row)) << "}";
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
        err << "grifograf-cli: " << e.reason << "\n" << usageText();
        return ExitUsage;
    }
    if (options.help) {
        out << usageText() << "\n" << helpText(options.separator);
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
    std::string saving;              // the file being saved
    std::vector<std::string> saved;  // the files saved already, in order
    // Where a run with several files fails or stops in the middle, which of
    // them were saved and which not.
    const auto savedReport = [&options, &saving, &saved] {
        const std::vector<std::string> outputs = outputNames(options);
        if (saving.empty() || outputs.size() < 2) {
            return std::string();
        }
        return "grifograf-cli: not saved: " +
               joinedNames(
                   {outputs.begin() + static_cast<std::ptrdiff_t>(saved.size()), outputs.end()}) +
               "\n" + (saved.empty() ? "" : "grifograf-cli: saved: " + joinedNames(saved) + "\n");
    };
    // The window's picture control, as it stands before its first drawing.
    Image image{InitialPictureWidth, InitialPictureHeight};
    try {
        // The picture is drawn only when it is wanted: the table alone needs
        // the calculation's first half.
        const FretCalcResult result =
            options.bmp ? runCalculationCommand(inputs, options.separator, table, image, spacing)
                        : CalcFretTable(inputs, options.separator, table, spacing);
        // A template that cannot be drawn is refused before any file is written.
        std::optional<TemplateGeometry> geometry;
        if (wantsTemplate(options)) {
            geometry = buildTemplate(completedCalculation(result, inputs, options.separator),
                                     options.settings);
        }
        // So are an empty picture and PDF pages that cannot be laid out: a
        // refusal leaves every file as it was.
        if (options.bmp) {
            if (const Bitmap* picture = image.drawnBitmap();
                picture == nullptr || !picture->hasPixels()) {
                throw Exception(EmptyPictureMessage);
            }
        }
        const std::optional<std::string>& pdf =
            options.templateFiles[templateFileIndex(TemplateFile::Pdf)];
        if (pdf) {
            qt->layOutTemplatePdf(*geometry);
        }
        if (options.html) {
            saving = *options.html;
            saveTablePage(*options.html, inputs, table);
            saved.push_back(saving);
        }
        if (options.bmp) {
            saving = *options.bmp;
            savePictureFile(*options.bmp, *image.drawnBitmap());
            saved.push_back(saving);
        }
        for (size_t i = 0; i < TemplateFileKinds.size(); ++i) {
            if (const auto& fileName = options.templateFiles[i]) {
                saving = *fileName;
                if (TemplateFileKinds[i].file == TemplateFile::Pdf) {
                    qt->saveTemplatePdf(*fileName, *geometry);
                } else {
                    saveTemplateFileWithoutQt(TemplateFileKinds[i].file, *fileName, *geometry);
                }
                saved.push_back(saving);
            }
        }
        saving.clear();
        if (options.json) {
            // The height the window's picture control takes from M as soon as
            // the calculation has read it, drawn or not.
            printJson(text, result, table, pictureHeight(result.ScaleLength), options.edo);
        } else {
            for (int32_t r = 1; r <= result.FretCount; ++r) {
                text << table.cell(0, r) << '\t' << table.cell(1, r) << '\n';
            }
        }
    } catch (const SaveStopped& e) {
        err << stopMessage(e.signal(), saving, e.partlyWritten()) << "\n" << savedReport();
        return ExitSignalBase + e.signal();
    } catch (...) {
        // Told as the window tells it (memory that ran out under ulimit -v
        // too); no file was replaced by a partial one.
        err << errorBoxText(currentFailureMessage()) << "\n" << savedReport();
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
