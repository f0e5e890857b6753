// The browser page's binding over the program's core: one board, kept
// between commands as the window keeps its table and spacing table.
//
//   page inputs (texts, the locale's separator) ──calculate──► table rows,
//     picture height, the message of a failure
//   the last completed calculation + template settings (widths, strings'
//     spreads, treble scale text, perpendicular fret) ──file──► bytes
//
// Every failure comes back as the error box's text, never as a thrown
// JavaScript error: the page shows it and stays usable.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "csv_file.h"
#include "dxf_file.h"
#include "exceptions.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "inputs.h"
#include "number_text.h"
#include "picture_height.h"
#include "svg_file.h"
#include "template_geometry.h"
#include "template_settings.h"

// What the core offers depends on the libraries the WebAssembly tree has;
// the page asks (fileKinds, picture) rather than assumes.
#ifdef GRIFOGRAF_WEB_PICTURE
#include "fretboard.h"
#include "image.h"
#endif
#ifdef GRIFOGRAF_WEB_PAGES
#include "page_model.h"
#include "svg_pages.h"
#endif
#ifdef GRIFOGRAF_WEB_EXPORT
#include "bitmap_file.h"
#include "table_page.h"
#endif

namespace grifograf {
namespace {

using emscripten::val;

// Takes the picture's height the moment M is read, as the window's picture does.
class HeightListener : public ScaleLengthListener {
public:
    explicit HeightListener(int32_t& height) : height_(height) {}
    void scaleLengthRead(float scaleLength) override { height_ = pictureHeight(scaleLength); }

private:
    int32_t& height_;
};

val bytesOf(const std::string& bytes) {
    const val view = val(emscripten::typed_memory_view(
        bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data())));
    // A copy: the view dies with the string.
    return val::global("Uint8Array").new_(view);
}

val failure(const std::string& message) {
    val outcome = val::object();
    outcome.set("message", errorBoxText(message));
    return outcome;
}

// Runs `body`, turning a failure into {message}.
template <typename Body>
val guarded(Body body) {
    try {
        return body();
    } catch (const Exception& error) {
        return failure(error.message());
    } catch (const std::exception& error) {
        return failure(error.what());
    }
}

// The kinds' names the page's TypeScript knows them by, in SettingKind's order.
constexpr const char* SettingKindNames[] = {
    "length", "optionalLength", "text", "fret", "paper", "units", "lengthList", "stringStart"};

bool absent(const val& value) {
    return value.isUndefined() || value.isNull();
}

// The settings the page hands back, one member per setting of
// TemplateSettingTable: a length as a number (null: the default where it may
// be empty), the text as typed, the fret as a number, the paper and the
// units by name, each string's lengths as an array of numbers, a short
// string as "S@F". A member left out keeps the default.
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
                } else if constexpr (std::is_same_v<Value, std::vector<double>>) {
                    settings.*member = emscripten::vecFromJSArray<double>(value);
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
                } else if constexpr (std::is_same_v<Value, std::vector<double>>) {
                    val list = val::array();
                    for (const double length : value) {
                        list.call<void>("push", length);
                    }
                    values.set(std::string(setting.field), list);
                } else if constexpr (std::is_same_v<Value,
                                                    std::optional<TemplateSettings::ShortString>>) {
                    values.set(std::string(setting.field),
                               value ? val(shortStringText(value)) : val::null());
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

class Board {
public:
    // One calculation command: {message, rowCount, rows, pictureHeight,
    // completed}. The rows are the table's rows 1 to rowCount - 1 as they
    // stand after the command, also after a failure part-way.
    val calculate(const std::string& scaleLength, const std::string& intervalCoef,
                  const std::string& fretCount, const std::string& stringCount,
                  const std::string& separator) {
        completed_.reset();
        const CalculationInputs inputs{scaleLength, intervalCoef, fretCount, stringCount};
        std::string message;
        try {
#ifdef GRIFOGRAF_WEB_PICTURE
            // The window's command: the table, then the picture.
            const FretCalcResult result =
                runCalculationCommand(inputs, separator, table_, image_, spacing_);
#else
            HeightListener listener(pictureHeight_);
            const FretCalcResult result =
                CalcFretTable(inputs, separator, table_, listener, spacing_);
            readStringCount(stringCount);
#endif
            completed_ = completedCalculation(result, inputs, separator);
        } catch (const Exception& error) {
            message = errorBoxText(error.message());
        }
#ifdef GRIFOGRAF_WEB_PICTURE
        pictureHeight_ = image_.height();
#endif
        val outcome = val::object();
        outcome.set("message", message);
        outcome.set("completed", completed_.has_value());
        outcome.set("rowCount", table_.rowCount());
        outcome.set("pictureHeight", pictureHeight_);
        val rows = val::array();
        for (int32_t row = 1; row < table_.rowCount(); ++row) {
            val cells = val::array();
            cells.call<void>("push", table_.cell(0, row));
            cells.call<void>("push", table_.cell(1, row));
            rows.call<void>("push", cells);
        }
        outcome.set("rows", rows);
        return outcome;
    }

    // A file of the page, byte for byte what the batch command writes:
    // {message} or {bytes}. The table page takes the inputs as they stand
    // now and the table as the last command left it, as the window's
    // command does; the picture is the one on screen; the template's files
    // use the last completed calculation.
    val file(const std::string& kind, const std::string& scaleLength,
             const std::string& intervalCoef, const std::string& fretCount,
             const std::string& stringCount, const val& settings) {
        return guarded([&] {
            val outcome = val::object();
            outcome.set("message", std::string());
            outcome.set("bytes",
                        bytesOf(fileBytes(kind, {scaleLength, intervalCoef, fretCount, stringCount},
                                          settings)));
            return outcome;
        });
    }

#ifdef GRIFOGRAF_WEB_PAGES
    // The printed template's pages of the last completed calculation, each
    // an SVG document as large as its sheet: {message} or {pages: [{width,
    // height, svg}]}, mm.
    val pages(const val& settings) const {
        return guarded([&] {
            const TemplateGeometry geometry = templateGeometry(settings);
            const PageModel model = PageModel::forPaper(geometry, geometry.settings.paper);
            val list = val::array();
            for (const std::string& svg : templateSvgPages(model)) {
                val page = val::object();
                page.set("width", model.sheet().width);
                page.set("height", model.sheet().height);
                page.set("svg", svg);
                list.call<void>("push", page);
            }
            val outcome = val::object();
            outcome.set("message", std::string());
            outcome.set("pages", list);
            return outcome;
        });
    }
#endif

    // The picture on screen as RGBA rows, top row first, or null before the
    // first drawing and while it has no pixels.
    val picture() const {
#ifdef GRIFOGRAF_WEB_PICTURE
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
#else
        return val::null();
#endif
    }

    // The template of the last completed calculation with these settings,
    // built once for the settings' part of the page: {message} or {message:
    // "", drawn, svg?}: for each setting that may be left to the template,
    // the value it draws with (the outer strings' spreads, the defaults
    // filled in, written with the calculation's separator) and, where this
    // build writes SVG, its SVG file.
    val templatePreview(const val& settings) const {
        return guarded([&] {
            const TemplateGeometry geometry = templateGeometry(settings);
            val outcome = val::object();
            outcome.set("message", std::string());
            val drawn = val::object();
            for (const TemplateSetting& setting : TemplateSettingTable) {
                if (setting.drawn != nullptr) {
                    drawn.set(std::string(setting.field),
                              settingText(geometry.*setting.drawn, completed_->decimalSeparator));
                }
            }
            outcome.set("drawn", drawn);
#ifdef GRIFOGRAF_WEB_SVG
            outcome.set("svg", bytesOf(templateSvg(geometry)));
#endif
            return outcome;
        });
    }

private:
    std::string fileBytes(const std::string& kind, const CalculationInputs& inputs,
                          const val& settings) const {
        if (kind == "csv") {
            return templateCsv(templateGeometry(settings));
        }
#ifdef GRIFOGRAF_WEB_DXF
        if (kind == "dxf") {
            return templateDxf(templateGeometry(settings));
        }
#endif
#ifdef GRIFOGRAF_WEB_SVG
        if (kind == "svg") {
            return templateSvg(templateGeometry(settings));
        }
#endif
#ifdef GRIFOGRAF_WEB_EXPORT
        if (kind == "html") {
            return encodeTablePage(tablePageLines(inputs, table_));
        }
        if (kind == "bmp") {
            const Bitmap* bitmap = image_.drawnBitmap();
            if (bitmap == nullptr || !bitmap->hasPixels()) {
                throw Exception(EmptyPictureMessage);
            }
            return encodeBitmapFile(*bitmap);
        }
#endif
        (void)inputs;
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
    int32_t pictureHeight_ = 0;
    std::optional<CompletedCalculation> completed_;
#ifdef GRIFOGRAF_WEB_PICTURE
    Image image_{InitialPictureWidth, InitialPictureHeight};
    mutable std::vector<uint32_t> rgba_;
#endif
};

// The settings' texts as typed in the page's fields, each read as its
// setting's kind says: {message, invalid, settings?}: the first failure's
// message and every field that failed, or the values the board takes.
val readSettings(const val& texts, const std::string& separator) {
    TemplateSettings settings;
    std::string message;
    val invalid = val::array();
    for (const TemplateSetting& setting : TemplateSettingTable) {
        const val text = texts[std::string(setting.field)];
        if (absent(text)) {
            continue;
        }
        try {
            readSetting(setting, settings, text.as<std::string>(), separator);
        } catch (const Exception& error) {
            invalid.call<void>("push", std::string(setting.field));
            if (message.empty()) {
                message = errorBoxText(error.message());
            }
        }
    }
    val outcome = val::object();
    outcome.set("message", message);
    outcome.set("invalid", invalid);
    if (message.empty()) {
        outcome.set("settings", valuesOf(settings));
    }
    return outcome;
}

// The settings as the page shows them: each one's field, kind, texts' keys
// and address key, its default written with `separator`, and the names a
// paper or units takes.
val settingTable(const std::string& separator) {
    const TemplateSettings defaults;
    val table = val::array();
    for (const TemplateSetting& setting : TemplateSettingTable) {
        val row = val::object();
        row.set("field", std::string(setting.field));
        row.set("kind", std::string(SettingKindNames[static_cast<size_t>(setting.kind())]));
        row.set("mayBeEmpty", setting.mayBeEmpty());
        row.set("label", std::string(setting.pageLabel));
        row.set("valueText", std::string(setting.pageValueText));
        row.set("addressKey", std::string(setting.addressKey));
        row.set("defaultText", settingValueText(setting, defaults, separator));
        val choices = val::array();
        if (setting.kind() == SettingKind::Paper) {
            for (const Paper& paper : Papers) {
                choices.call<void>("push", std::string(paper.name));
            }
        } else if (setting.kind() == SettingKind::Units) {
            for (const Unit& unit : Units) {
                choices.call<void>("push", std::string(unit.name));
            }
        }
        row.set("choices", choices);
        table.call<void>("push", row);
    }
    return table;
}

// The program's ranges and default texts for the page's controls.
val defaults(const std::string& separator) {
    const CalculationInputs inputs = defaultInputs(separator);
    val result = val::object();
    result.set("scaleLength", inputs.scaleLength);
    result.set("intervalCoef", inputs.intervalCoef);
    result.set("fretCount", inputs.fretCount);
    result.set("stringCount", inputs.stringCount);
    result.set("minFrets", MinFrets);
    result.set("maxFrets", MaxFrets);
    result.set("minStrings", MinStrings);
    result.set("maxStrings", MaxStrings);
    result.set("settings", settingTable(separator));
    result.set("defaultSettings", valuesOf(TemplateSettings{}));
    val kinds = val::array();
    for (const char* kind : {
#ifdef GRIFOGRAF_WEB_EXPORT
             "html",
             "bmp",
#endif
             "csv",
#ifdef GRIFOGRAF_WEB_SVG
             "svg",
#endif
#ifdef GRIFOGRAF_WEB_DXF
             "dxf",
#endif
         }) {
        kinds.call<void>("push", std::string(kind));
    }
    result.set("fileKinds", kinds);
    return result;
}

}  // namespace
}  // namespace grifograf

EMSCRIPTEN_BINDINGS(grifograf_core) {
    using namespace grifograf;
    emscripten::class_<Board>("Board")
        .constructor<>()
        .function("calculate", &Board::calculate)
        .function("file", &Board::file)
#ifdef GRIFOGRAF_WEB_PAGES
        .function("pages", &Board::pages)
#endif
        .function("picture", &Board::picture)
        .function("templatePreview", &Board::templatePreview);
    emscripten::function("readSettings", &readSettings);
    emscripten::function("defaults", &defaults);
}
