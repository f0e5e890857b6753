#pragma once
// The template's settings, each declared once: its field, the batch command's
// option and help, the window's dialog field, the page's texts and address
// key, and how its text is read. The batch command's parser and help, the
// settings dialog, the page's binding and through it the page walk this
// table; none lists a setting of its own.
//
//   TemplateSettingTable ──► grifograf-cli: usage, --help, options
//                        ──► TemplateSettingsDialog: one row each, in order
//                        ──► web_core.cpp ──► the page's form, its address
//
// A setting's default is its TemplateSettings member's initializer; its kind
// is the member's type. Standard C++ only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "template_geometry.h"

namespace grifograf {

// How a setting's text is read; in the order of SettingMember's types.
enum class SettingKind {
    Length,          // mm, read as the scale length is, then as a double
    OptionalLength,  // the same; empty: the template's default
    Text,            // kept as typed, read by the template; empty: its default
    Fret,            // an integer: a fret, 0 (the nut) to the number of frets
    Paper,           // a name of Papers
    Units,           // a name of Units
    LengthList,      // lengths, one for each string or one for all, '/' between them; empty: none
    StringStart,     // "S@F", a string that starts at a fret; empty: none
};

using SettingMember =
    std::variant<double TemplateSettings::*, std::optional<double> TemplateSettings::*,
                 std::string TemplateSettings::*, int32_t TemplateSettings::*,
                 PaperSize TemplateSettings::*, LengthUnit TemplateSettings::*,
                 std::vector<double> TemplateSettings::*,
                 std::optional<TemplateSettings::ShortString> TemplateSettings::*>;

struct TemplateSetting {
    SettingMember member{};
    std::string_view field{};  // "nutWidth": the binding's and the page's name
    // The batch command: "--nut-width", the value's name in the usage and in
    // the help ("MM"), the column where the help's text starts, and the help,
    // one line per "\n". In the help (and in the dialog's placeholder),
    // "{default}" is the default written as the setting is typed, "{0}" and
    // "{1}" the numbers of `defaultNumbers`, "{names}" the kind's names
    // ("{names,}" with a comma before the last).
    std::string_view option{};
    std::string_view usageValue{};
    std::string_view helpValue{};
    int helpColumn = 0;
    std::string_view help{};
    // What a default left unset is made of, mm: named by the help and the
    // dialog's placeholder.
    std::array<double, 2> defaultNumbers{};
    // The batch command's refusal of an empty text (a Text setting): leaving
    // the option out gives the default.
    std::string_view emptyRefusal;
    // The window's settings dialog: its label, the field's object name and
    // its placeholder (where empty means the default).
    std::string_view dialogLabel;
    std::string_view dialogObject;
    std::string_view dialogPlaceholder;
    // The page: its label's key in the page's texts, the texts' key for its
    // values' own words (the default's placeholder, the list's item for the
    // nut, the labels of the names), and its key in the page's address.
    std::string_view pageLabel;
    std::string_view pageValueText;
    std::string_view addressKey;
    // The value the template draws with where the setting is left empty.
    double TemplateGeometry::*drawn;

    constexpr SettingKind kind() const { return static_cast<SettingKind>(member.index()); }
    // Empty stands for the template's default.
    constexpr bool mayBeEmpty() const {
        return kind() == SettingKind::OptionalLength || kind() == SettingKind::Text ||
               kind() == SettingKind::LengthList || kind() == SettingKind::StringStart;
    }
};

// A row names only what it has; the rest keep their initializers, which
// g++ 12 warns of for designated initializers all the same.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
// In the order the dialog and the page show them and the page's address
// keeps them.
inline constexpr std::array<TemplateSetting, 14> TemplateSettingTable{{
    {.member = &TemplateSettings::nutWidth,
     .field = "nutWidth",
     .option = "--nut-width",
     .usageValue = "MM",
     .helpValue = "MM",
     .helpColumn = 19,
     .help = "board width at the nut (default {default})",
     .dialogLabel = "Ширина у порожка, мм:",
     .dialogObject = "nutWidthEdit",
     .pageLabel = "nutWidth",
     .addressKey = "nut"},
    {.member = &TemplateSettings::endWidth,
     .field = "endWidth",
     .option = "--end-width",
     .usageValue = "MM",
     .helpValue = "MM",
     .helpColumn = 19,
     .help = "board width at the last fret (default {default})",
     .dialogLabel = "Ширина у последнего лада, мм:",
     .dialogObject = "endWidthEdit",
     .pageLabel = "endWidth",
     .addressKey = "end"},
    {.member = &TemplateSettings::endMargin,
     .field = "endMargin",
     .option = "--end-margin",
     .usageValue = "MM",
     .helpValue = "MM",
     .helpColumn = 19,
     .help = "board beyond the last fret (default {default})",
     .dialogLabel = "Запас за последним ладом, мм:",
     .dialogObject = "endMarginEdit",
     .pageLabel = "endMargin",
     .addressKey = "margin"},
    {.member = &TemplateSettings::slotWidth,
     .field = "slotWidth",
     .option = "--slot-width",
     .usageValue = "MM",
     .helpValue = "MM",
     .helpColumn = 19,
     .help = "slots of this width; 0 draws centre lines (default {default})",
     .dialogLabel = "Ширина прорези, мм (0 — осевые линии):",
     .dialogObject = "slotWidthEdit",
     .pageLabel = "slotWidth",
     .addressKey = "slot"},
    {.member = &TemplateSettings::nutStrings,
     .field = "nutStrings",
     .option = "--nut-strings",
     .usageValue = "MM",
     .helpValue = "MM",
     .helpColumn = 23,
     .help = "the outer two strings' spread, centre to centre, at\n"
             "the nut (default: the nut width less {0}, or half of it\n"
             "on a nut narrower than {1})",
     .defaultNumbers = {NutStringsInset, 2 * NutStringsInset},
     .dialogLabel = "Между крайними струнами у порожка, мм:",
     .dialogObject = "nutStringsEdit",
     .dialogPlaceholder = "пусто — ширина без {0} мм",
     .pageLabel = "nutStrings",
     .addressKey = "nutStrings",
     .drawn = &TemplateGeometry::nutStrings},
    {.member = &TemplateSettings::saddleStrings,
     .field = "saddleStrings",
     .option = "--saddle-strings",
     .usageValue = "MM",
     .helpValue = "MM",
     .helpColumn = 23,
     .help = "the same at the saddle (default {0}, or less on a board\n"
             "too narrow for it)",
     .defaultNumbers = {DefaultSaddleStrings, 0},
     .dialogLabel = "Между крайними струнами у седла, мм:",
     .dialogObject = "saddleStringsEdit",
     .dialogPlaceholder = "пусто — {0} мм",
     .pageLabel = "saddleStrings",
     .addressKey = "saddleStrings",
     .drawn = &TemplateGeometry::saddleStrings},
    {.member = &TemplateSettings::trebleScale,
     .field = "trebleScale",
     .option = "--treble-scale",
     .usageValue = "TEXT",
     .helpValue = "TEXT",
     .helpColumn = 23,
     .help = "fanned frets: the first string's scale length, read as\n"
             "--scale is; --scale is then the last string's (default:\n"
             "the same as --scale, a square board)",
     .emptyRefusal =
         "takes the first string's scale length, not '': leave it out for a square board",
     .dialogLabel = "Мензура 1-й струны, мм:",
     .dialogObject = "trebleScaleEdit",
     .dialogPlaceholder = "пусто — M, лады без веера",
     .pageLabel = "trebleScale",
     .pageValueText = "trebleScaleDefault",
     .addressKey = "treble"},
    {.member = &TemplateSettings::perpendicularFret,
     .field = "perpendicularFret",
     .option = "--perpendicular-fret",
     .usageValue = "N",
     .helpValue = "N",
     .helpColumn = 23,
     .help = "the fret square to the centre line, 0 (the nut) to the\n"
             "number of frets (default {default})",
     .dialogLabel = "Перпендикулярный лад (0 — порожек):",
     .dialogObject = "perpendicularFretEdit",
     .pageLabel = "perpendicularFret",
     .pageValueText = "perpendicularNut",
     .addressKey = "perpendicular"},
    // The board as it is built; none of these moves a fret.
    {.member = &TemplateSettings::saddleSetbacks,
     .field = "saddleSetbacks",
     .option = "--saddle-setbacks",
     .usageValue = "S1/S2/...",
     .helpValue = "S1/S2/...",
     .helpColumn = 23,
     .help = "each string's saddle point set back past its scale\n"
             "length, mm, the first string's first; one value for all",
     .dialogLabel = "Вынос седла по струнам, мм:",
     .dialogObject = "saddleSetbacksEdit",
     .dialogPlaceholder = "пусто — нет; 1-я/2-я/…, одно — для всех",
     .pageLabel = "saddleSetbacks",
     .pageValueText = "perStringHint",
     .addressKey = "saddleSetbacks"},
    {.member = &TemplateSettings::nutOffsets,
     .field = "nutOffsets",
     .option = "--nut-offsets",
     .usageValue = "O1/O2/...",
     .helpValue = "O1/O2/...",
     .helpColumn = 23,
     .help = "each string's nut point moved towards the saddle, mm,\n"
             "as --saddle-setbacks",
     .dialogLabel = "Сдвиг порожка к седлу по струнам, мм:",
     .dialogObject = "nutOffsetsEdit",
     .dialogPlaceholder = "пусто — нет; 1-я/2-я/…, одно — для всех",
     .pageLabel = "nutOffsets",
     .pageValueText = "perStringHint",
     .addressKey = "nutOffsets"},
    {.member = &TemplateSettings::zeroFret,
     .field = "zeroFret",
     .option = "--zero-fret",
     .usageValue = "MM",
     .helpValue = "MM",
     .helpColumn = 23,
     .help = "a zero fret at the nut's place, the string guide MM\n"
             "behind it (0 to {0})",
     .defaultNumbers = {MaxZeroFretGuide, 0},
     .dialogLabel = "Нулевой лад, порожек за ним на, мм:",
     .dialogObject = "zeroFretEdit",
     .dialogPlaceholder = "пусто — без нулевого лада",
     .pageLabel = "zeroFret",
     .pageValueText = "zeroFretNone",
     .addressKey = "zeroFret"},
    {.member = &TemplateSettings::shortString,
     .field = "shortString",
     .option = "--short-string",
     .usageValue = "S@F",
     .helpValue = "S@F",
     .helpColumn = 23,
     .help = "the outer string S starts at fret F (a banjo's fifth\n"
             "string: 5@5); the frets below stop beside it",
     .dialogLabel = "Струна от лада (струна@лад):",
     .dialogObject = "shortStringEdit",
     .dialogPlaceholder = "пусто — нет; 5@5 — пятая струна банджо",
     .pageLabel = "shortString",
     .pageValueText = "shortStringHint",
     .addressKey = "shortString"},
    {.member = &TemplateSettings::paper,
     .field = "paper",
     .option = "--paper",
     .usageValue = "NAME",
     .helpValue = "NAME",
     .helpColumn = 17,
     .help = "the PDF's paper: {names,} for one page\n"
             "the size of the drawing (default {default})",
     .dialogLabel = "Бумага для pdf:",
     .dialogObject = "paperList",
     .pageLabel = "paper",
     .pageValueText = "paperNames",
     .addressKey = "paper"},
    {.member = &TemplateSettings::units,
     .field = "units",
     .option = "--units",
     .usageValue = "mm|in",
     .helpValue = "U",
     .helpColumn = 17,
     .help = "{names}, for the labels and the CSV (default {default})",
     .dialogLabel = "Единицы подписей и csv:",
     .dialogObject = "unitsList",
     .pageLabel = "units",
     .pageValueText = "unitNames",
     .addressKey = "units"},
}};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The setting a field names, or null.
const TemplateSetting* templateSetting(std::string_view field);

// A setting's value in `settings` as it is typed: a length's shortest text
// with `decimalSeparator` ("" where unset), the text, the fret's number, the
// paper's or the units' name.
std::string settingValueText(const TemplateSetting& setting, const TemplateSettings& settings,
                             std::string_view decimalSeparator);

// Sets a setting from its text, read as its kind says ("" sets a setting
// that may be empty to its default); raises EConvertError for a text that is
// no number, ETemplateError for a name that names no paper or units.
void readSetting(const TemplateSetting& setting, TemplateSettings& settings,
                 const std::string& text, std::string_view decimalSeparator);

// Copies one setting from `from` to `to`.
void copySetting(const TemplateSetting& setting, TemplateSettings& to,
                 const TemplateSettings& from);

// The names a Paper or Units setting takes, joined for a message: "mm or
// in" (`lastComma`: "a3, or fit"); empty for the other kinds.
std::string settingNames(const TemplateSetting& setting, bool lastComma = false);

// The help's text or the dialog's placeholder with its markers written out
// (see TemplateSetting).
std::string settingDescription(const TemplateSetting& setting, std::string_view text,
                               std::string_view decimalSeparator);

}  // namespace grifograf
