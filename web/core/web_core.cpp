// The browser page's binding over the program's core: one board, kept
// between commands as the window keeps its table and spacing table.
//
//   page inputs (texts, the locale's separator) ──calculate──► table rows,
//     picture height, the message of a failure
//   the settings' texts ──readSettings──► settings (TemplateSettingTable)
//   the last completed calculation + settings ──file, pages, templatePreview──►
//     bytes, printed pages, the drawing and what it drew with
//
// Every failure comes back as the error box's text in `message`, never as a
// thrown JavaScript error: the page shows it and stays usable. Each outcome
// is one struct, declared once to embind (value_object), with every member
// present: after a failure its other members are empty.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "bitmap_file.h"
#include "csv_file.h"
#include "dxf_file.h"
#include "exceptions.h"
#include "fret_table.h"
#include "fretboard.h"
#include "grid_cells.h"
#include "image.h"
#include "inputs.h"
#include "number_text.h"
#include "page_model.h"
#include "svg_file.h"
#include "svg_pages.h"
#include "table_page.h"
#include "template_geometry.h"
#include "template_settings.h"

namespace grifograf {
namespace {

using emscripten::val;

val bytesOf(const std::string& bytes) {
    const val view = val(emscripten::typed_memory_view(
        bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data())));
    // A copy: the view dies with the string.
    return val::global("Uint8Array").new_(view);
}

val emptyBytes() {
    return val::global("Uint8Array").new_(0);
}

// Runs `body` for an outcome whose `message` stays "" when it succeeds; a
// failure leaves the outcome as `failed` holds it, with the failure's text.
template <typename Outcome, typename Body>
Outcome guarded(Outcome failed, Body body) {
    try {
        return body();
    } catch (...) {
        failed.message = errorBoxText(currentFailureMessage());
    }
    return failed;
}

// ---------------------------------------------------------------------------
// The outcomes, as the page's TypeScript reads them (grifograf_core.d.mts).

struct CalculationOutcome {
    std::string message;  // "" when the calculation completed
    bool completed = false;
    int32_t rowCount = 0;     // the header row included
    val rows = val::array();  // rows 1 to rowCount - 1: [fret text, distance text]
    int32_t pictureHeight = 0;
};

struct FileOutcome {
    std::string message;
    val bytes = emptyBytes();
};

struct PagesOutcome {
    std::string message;
    val pages = val::array();  // [{width, height, svg}], mm
};

struct TemplatePreview {
    std::string message;
    // By field, for each setting the template fills in where it is left
    // empty: the value it drew with.
    val drawn = val::object();
    val svg = emptyBytes();
};

struct SettingsReading {
    std::string message;         // the first failure's
    val invalid = val::array();  // every field that failed
    val settings = val::null();  // the values the board takes, when none failed
};

// A template setting as the page shows it.
struct PageSetting {
    std::string field;
    std::string kind;
    bool mayBeEmpty = false;
    std::string label;
    std::string valueText;
    std::string addressKey;
    std::string defaultText;
    val choices = val::array();
};

// A file the page offers: its kind's name, its suffix, its media type and
// whether it is drawn from the template's settings.
struct PageFile {
    std::string name;
    std::string suffix;
    std::string mediaType;
    bool template_ = false;
};

struct Defaults {
    std::string scaleLength;
    std::string intervalCoef;
    std::string fretCount;
    std::string stringCount;
    int32_t minFrets = MinFrets;
    int32_t maxFrets = MaxFrets;
    int32_t minStrings = MinStrings;
    int32_t maxStrings = MaxStrings;
    val settings = val::array();  // PageSetting, in the table's order
    val defaultSettings = val::object();
    val fileKinds = val::array();  // PageFile, in the order the page offers them
};

// ---------------------------------------------------------------------------
// The settings.

// The kinds' names the page's TypeScript knows them by, in SettingKind's order.
constexpr const char* SettingKindNames[] = {"length", "optionalLength", "text",
                                            "fret",   "paper",          "units"};

bool absent(const val& value) {
    return value.isUndefined() || value.isNull();
}

// The settings the page hands back, one member per setting of
// TemplateSettingTable: a length as a number (null: the default where it may
// be empty), the text as typed, the fret as a number, the paper and the
// units by name. A member left out keeps the default.
TemplateSettings settingsFrom(const val& values) {
    TemplateSettings settings;
    for (const TemplateSetting& setting : TemplateSettingTable) {
        const val value = values[std::string(setting.field)];
        if (absent(value)) {
            continue;
        }
        std::visit(
            [&](auto member) {
                using Value = std::decay_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<Value, double> ||
                              std::is_same_v<Value, std::optional<double>>) {
                    settings.*member = value.as<double>();
                } else if constexpr (std::is_same_v<Value, int32_t>) {
                    settings.*member = value.as<int32_t>();
                } else if constexpr (std::is_same_v<Value, std::string>) {
                    settings.*member = value.as<std::string>();
                } else {
                    readSetting(setting, settings, value.as<std::string>(), "");
                }
            },
            setting.member);
    }
    return settings;
}

// The settings as the page hands them back (see settingsFrom).
val valuesOf(const TemplateSettings& settings) {
    val values = val::object();
    for (const TemplateSetting& setting : TemplateSettingTable) {
        std::visit(
            [&](auto member) {
                const auto& value = settings.*member;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::optional<double>>) {
                    values.set(std::string(setting.field), value ? val(*value) : val::null());
                } else if constexpr (std::is_enum_v<Value>) {
                    values.set(std::string(setting.field), settingValueText(setting, settings, ""));
                } else {
                    values.set(std::string(setting.field), value);
                }
            },
            setting.member);
    }
    return values;
}

// The settings' texts as typed in the page's fields, each read as its
// setting's kind says: the first failure's message and every field that
// failed, or the values the board takes.
SettingsReading readSettings(const val& texts, const std::string& separator) {
    TemplateSettings settings;
    SettingsReading reading;
    for (const TemplateSetting& setting : TemplateSettingTable) {
        const val text = texts[std::string(setting.field)];
        if (absent(text)) {
            continue;
        }
        try {
            readSetting(setting, settings, text.as<std::string>(), separator);
        } catch (const Exception& error) {
            reading.invalid.call<void>("push", std::string(setting.field));
            if (reading.message.empty()) {
                reading.message = errorBoxText(error.message());
            }
        }
    }
    if (reading.message.empty()) {
        reading.settings = valuesOf(settings);
    }
    return reading;
}

// The settings as the page shows them, their defaults written with `separator`.
val pageSettings(const std::string& separator) {
    const TemplateSettings defaults;
    val table = val::array();
    for (const TemplateSetting& setting : TemplateSettingTable) {
        PageSetting row;
        row.field = setting.field;
        row.kind = SettingKindNames[static_cast<size_t>(setting.kind())];
        row.mayBeEmpty = setting.mayBeEmpty();
        row.label = setting.pageLabel;
        row.valueText = setting.pageValueText;
        row.addressKey = setting.addressKey;
        row.defaultText = settingValueText(setting, defaults, separator);
        if (setting.kind() == SettingKind::Paper) {
            for (const Paper& paper : Papers) {
                row.choices.call<void>("push", std::string(paper.name));
            }
        } else if (setting.kind() == SettingKind::Units) {
            for (const Unit& unit : Units) {
                row.choices.call<void>("push", std::string(unit.name));
            }
        }
        table.call<void>("push", row);
    }
    return table;
}

// ---------------------------------------------------------------------------
// The files.

// The table page and the picture, as the window's «Файл» commands save them.
constexpr const char* TablePageFile = "html";
constexpr const char* PictureFile = "bmp";

// The media type a browser saves each kind of file as.
const char* mediaType(TemplateFile file) {
    switch (file) {
        case TemplateFile::Csv:
            return "text/csv";
        case TemplateFile::Svg:
            return "image/svg+xml";
        case TemplateFile::Dxf:
            return "image/vnd.dxf";
        case TemplateFile::Pdf:
            return "application/pdf";
    }
    return "application/octet-stream";
}

// The page's files: the table page and the picture first, then each
// template file the page writes itself (the PDF is printed instead).
val pageFiles() {
    val files = val::array();
    files.call<void>("push",
                     PageFile{TablePageFile, ".html", "text/html; charset=windows-1251", false});
    files.call<void>("push", PageFile{PictureFile, ".bmp", "image/bmp", false});
    for (const TemplateFileKind& kind : TemplateFileKinds) {
        if (kind.file != TemplateFile::Pdf) {
            files.call<void>("push", PageFile{std::string(kind.name), std::string(kind.suffix),
                                              mediaType(kind.file), true});
        }
    }
    return files;
}

std::string templateFileBytes(TemplateFile file, const TemplateGeometry& geometry) {
    switch (file) {
        case TemplateFile::Csv:
            return templateCsv(geometry);
        case TemplateFile::Svg:
            return templateSvg(geometry);
        case TemplateFile::Dxf:
            return templateDxf(geometry);
        case TemplateFile::Pdf:
            break;
    }
    throw Exception("The page prints the PDF's pages instead");
}

// ---------------------------------------------------------------------------

class Board {
public:
    // One calculation command. The rows are the table's rows 1 to rowCount -
    // 1 as they stand after the command, also after a failure part-way.
    CalculationOutcome calculate(const std::string& scaleLength, const std::string& intervalCoef,
                                 const std::string& fretCount, const std::string& stringCount,
                                 const std::string& separator) {
        completed_.reset();
        const CalculationInputs inputs{scaleLength, intervalCoef, fretCount, stringCount};
        CalculationOutcome outcome;
        try {
            // The window's command: the table, then the picture.
            const FretCalcResult result =
                runCalculationCommand(inputs, separator, table_, image_, spacing_);
            completed_ = completedCalculation(result, inputs, separator);
        } catch (...) {
            outcome.message = errorBoxText(currentFailureMessage());
        }
        outcome.completed = completed_.has_value();
        outcome.rowCount = table_.rowCount();
        outcome.pictureHeight = image_.height();
        for (int32_t row = 1; row < table_.rowCount(); ++row) {
            val cells = val::array();
            cells.call<void>("push", table_.cell(0, row));
            cells.call<void>("push", table_.cell(1, row));
            outcome.rows.call<void>("push", cells);
        }
        return outcome;
    }

    // A file of the page (one of pageFiles), byte for byte what the batch
    // command writes. The table page takes the inputs as they stand now and
    // the table as the last command left it, as the window's command does;
    // the picture is the one on screen; the template's files use the last
    // completed calculation.
    FileOutcome file(const std::string& kind, const std::string& scaleLength,
                     const std::string& intervalCoef, const std::string& fretCount,
                     const std::string& stringCount, const val& settings) {
        return guarded(FileOutcome{}, [&] {
            FileOutcome outcome;
            outcome.bytes = bytesOf(
                fileBytes(kind, {scaleLength, intervalCoef, fretCount, stringCount}, settings));
            return outcome;
        });
    }

    // The printed template's pages of the last completed calculation, each
    // an SVG document as large as its sheet, mm.
    PagesOutcome pages(const val& settings) const {
        return guarded(PagesOutcome{}, [&] {
            const TemplateGeometry geometry = templateGeometry(settings);
            const PageModel model = PageModel::forPaper(geometry, geometry.settings.paper);
            PagesOutcome outcome;
            for (const std::string& svg : templateSvgPages(model)) {
                val page = val::object();
                page.set("width", model.sheet().width);
                page.set("height", model.sheet().height);
                page.set("svg", svg);
                outcome.pages.call<void>("push", page);
            }
            return outcome;
        });
    }

    // The picture on screen as RGBA rows, top row first, or null before the
    // first drawing and while it has no pixels.
    val picture() const {
        const Bitmap* bitmap = image_.drawnBitmap();
        if (bitmap == nullptr || !bitmap->hasPixels()) {
            return val::null();
        }
        const size_t count = static_cast<size_t>(bitmap->width()) * bitmap->height();
        rgba_.resize(count);
        // 0x00RRGGBB to the bytes R, G, B, 255 of a canvas, as one
        // little-endian word each.
        for (int32_t y = 0; y < bitmap->height(); ++y) {
            const uint32_t* row = bitmap->scanLine(y);
            uint32_t* out = rgba_.data() + static_cast<size_t>(y) * bitmap->width();
            for (int32_t x = 0; x < bitmap->width(); ++x) {
                const uint32_t color = row[x];
                out[x] = 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) |
                         ((color >> 16) & 0xFFu);
            }
        }
        val result = val::object();
        result.set("width", bitmap->width());
        result.set("height", bitmap->height());
        // A view of the core's memory, valid until the next call into it:
        // the page copies it straight into its canvas.
        result.set("pixels",
                   val(emscripten::typed_memory_view(
                       rgba_.size() * 4, reinterpret_cast<const uint8_t*>(rgba_.data()))));
        return result;
    }

    // The template of the last completed calculation with these settings,
    // built once for the settings' part of the page: what it drew with (the
    // outer strings' spreads, the defaults filled in, written with the
    // calculation's separator) and its SVG file.
    TemplatePreview templatePreview(const val& settings) const {
        return guarded(TemplatePreview{}, [&] {
            const TemplateGeometry geometry = templateGeometry(settings);
            TemplatePreview preview;
            for (const TemplateSetting& setting : TemplateSettingTable) {
                if (setting.drawn != nullptr) {
                    preview.drawn.set(
                        std::string(setting.field),
                        settingText(geometry.*setting.drawn, completed_->decimalSeparator));
                }
            }
            preview.svg = bytesOf(templateSvg(geometry));
            return preview;
        });
    }

private:
    std::string fileBytes(const std::string& kind, const CalculationInputs& inputs,
                          const val& settings) const {
        if (kind == TablePageFile) {
            return encodeTablePage(tablePageLines(inputs, table_));
        }
        if (kind == PictureFile) {
            const Bitmap* bitmap = image_.drawnBitmap();
            if (bitmap == nullptr || !bitmap->hasPixels()) {
                throw Exception(EmptyPictureMessage);
            }
            return encodeBitmapFile(*bitmap);
        }
        for (const TemplateFileKind& templateKind : TemplateFileKinds) {
            if (kind == templateKind.name) {
                return templateFileBytes(templateKind.file, templateGeometry(settings));
            }
        }
        throw Exception("Unknown file kind '" + kind + "'");
    }

    TemplateGeometry templateGeometry(const val& settings) const {
        if (!completed_) {
            throw Exception(NoCalculationToSave);
        }
        return buildTemplate(*completed_, settingsFrom(settings));
    }

    GridCells table_{TableColumns, InitialTableRows};
    FretSpacing spacing_{};
    std::optional<CompletedCalculation> completed_;
    Image image_{InitialPictureWidth, InitialPictureHeight};
    mutable std::vector<uint32_t> rgba_;
};

// The program's ranges, default texts, settings and files for the page's controls.
Defaults defaults(const std::string& separator) {
    const CalculationInputs inputs = defaultInputs(separator);
    Defaults result;
    result.scaleLength = inputs.scaleLength;
    result.intervalCoef = inputs.intervalCoef;
    result.fretCount = inputs.fretCount;
    result.stringCount = inputs.stringCount;
    result.settings = pageSettings(separator);
    result.defaultSettings = valuesOf(TemplateSettings{});
    result.fileKinds = pageFiles();
    return result;
}

}  // namespace
}  // namespace grifograf

EMSCRIPTEN_BINDINGS(grifograf_core) {
    using namespace grifograf;
    using emscripten::value_object;
    value_object<CalculationOutcome>("CalculationOutcome")
        .field("message", &CalculationOutcome::message)
        .field("completed", &CalculationOutcome::completed)
        .field("rowCount", &CalculationOutcome::rowCount)
        .field("rows", &CalculationOutcome::rows)
        .field("pictureHeight", &CalculationOutcome::pictureHeight);
    value_object<FileOutcome>("FileOutcome")
        .field("message", &FileOutcome::message)
        .field("bytes", &FileOutcome::bytes);
    value_object<PagesOutcome>("PagesOutcome")
        .field("message", &PagesOutcome::message)
        .field("pages", &PagesOutcome::pages);
    value_object<TemplatePreview>("TemplatePreview")
        .field("message", &TemplatePreview::message)
        .field("drawn", &TemplatePreview::drawn)
        .field("svg", &TemplatePreview::svg);
    value_object<SettingsReading>("SettingsReading")
        .field("message", &SettingsReading::message)
        .field("invalid", &SettingsReading::invalid)
        .field("settings", &SettingsReading::settings);
    value_object<PageSetting>("TemplateSetting")
        .field("field", &PageSetting::field)
        .field("kind", &PageSetting::kind)
        .field("mayBeEmpty", &PageSetting::mayBeEmpty)
        .field("label", &PageSetting::label)
        .field("valueText", &PageSetting::valueText)
        .field("addressKey", &PageSetting::addressKey)
        .field("defaultText", &PageSetting::defaultText)
        .field("choices", &PageSetting::choices);
    value_object<PageFile>("PageFile")
        .field("name", &PageFile::name)
        .field("suffix", &PageFile::suffix)
        .field("mediaType", &PageFile::mediaType)
        .field("template", &PageFile::template_);
    value_object<Defaults>("Defaults")
        .field("scaleLength", &Defaults::scaleLength)
        .field("intervalCoef", &Defaults::intervalCoef)
        .field("fretCount", &Defaults::fretCount)
        .field("stringCount", &Defaults::stringCount)
        .field("minFrets", &Defaults::minFrets)
        .field("maxFrets", &Defaults::maxFrets)
        .field("minStrings", &Defaults::minStrings)
        .field("maxStrings", &Defaults::maxStrings)
        .field("settings", &Defaults::settings)
        .field("defaultSettings", &Defaults::defaultSettings)
        .field("fileKinds", &Defaults::fileKinds);
    emscripten::class_<Board>("Board")
        .constructor<>()
        .function("calculate", &Board::calculate)
        .function("file", &Board::file)
        .function("pages", &Board::pages)
        .function("picture", &Board::picture)
        .function("templatePreview", &Board::templatePreview);
    emscripten::function("readSettings", &readSettings);
    emscripten::function("defaults", &defaults);
}
