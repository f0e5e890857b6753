// The declared template settings: how each kind's text is read and written,
// and the names every reader of the table finds a setting by.

#include "template_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "exceptions.h"

namespace grifograf {
namespace {

// Looks a row up by its field name and throws when there is none, so a misspelt field in a case
// table fails the test at once instead of dereferencing a null pointer.
const TemplateSetting& named(std::string_view field) {
    const TemplateSetting* setting = templateSetting(field);
    if (setting == nullptr) {
        throw std::logic_error("no setting " + std::string(field));
    }
    return *setting;
}

// Each case reads one text with a comma as the separator. " 44,25 " shows blanks around a number
// are dropped, "5,7E1" that an exponent is read (57), and "-0" that negative zero passes, since it
// equals 0.0.
TEST(TemplateSettingTable, ReadsEachKindsTextAsTheBatchCommandAndTheDialogDo) {
    // The separator in force is a comma; a point is no separator then.
    const struct {
        const char* field;
        const char* text;
        // Captureless lambdas convert to this plain function pointer, which lets the cases live in
        // a local struct array.
        bool (*holds)(const TemplateSettings&);
    } cases[] = {
        {"nutWidth", " 44,25 ", [](const TemplateSettings& s) { return s.nutWidth == 44.25; }},
        {"endWidth", "5,7E1", [](const TemplateSettings& s) { return s.endWidth == 57.0; }},
        {"endMargin", "0,1", [](const TemplateSettings& s) { return s.endMargin == 0.1; }},
        {"slotWidth", "-0", [](const TemplateSettings& s) { return s.slotWidth == 0.0; }},
        {"nutStrings", "36,5", [](const TemplateSettings& s) { return s.nutStrings == 36.5; }},
        {"nutStrings", "", [](const TemplateSettings& s) { return !s.nutStrings.has_value(); }},
        {"saddleStrings", "", [](const TemplateSettings& s) { return !s.saddleStrings; }},
        // Kept as typed, blanks and all: the template reads it.
        {"trebleScale", " 648,50",
         [](const TemplateSettings& s) { return s.trebleScale == " 648,50"; }},
        {"perpendicularFret", " +8",
         [](const TemplateSettings& s) { return s.perpendicularFret == 8; }},
        {"paper", "legal", [](const TemplateSettings& s) { return s.paper == PaperSize::Legal; }},
        {"units", "in", [](const TemplateSettings& s) { return s.units == LengthUnit::Inches; }},
        // The board as it is built: '/' between the strings' values, empty for none.
        {"saddleSetbacks", "1,5/ 2/2,25",
         [](const TemplateSettings& s) {
             // Each '/'-separated part is read as its own number, so the blank before 2 is dropped
             // like any number's.
             return s.saddleSetbacks == std::vector<double>{1.5, 2, 2.25};
         }},
        {"nutOffsets", "", [](const TemplateSettings& s) { return s.nutOffsets.empty(); }},
        {"zeroFret", "3,5", [](const TemplateSettings& s) { return s.zeroFret == 3.5; }},
        {"shortString", "5@5",
         [](const TemplateSettings& s) {
             // "5@5" is read as string 5, fret 5, both integers around the '@'.
             return s.shortString && s.shortString->string == 5 && s.shortString->fret == 5;
         }},
        {"shortString", "", [](const TemplateSettings& s) { return !s.shortString; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        // The optional and list fields start filled with values unlike any case's, so an empty
        // text must actively clear them; a read that left them alone would fail the check.
        TemplateSettings settings;
        settings.nutStrings = 30;
        settings.saddleStrings = 40;
        settings.nutOffsets = {1};
        settings.shortString = TemplateSettings::ShortString{1, 2};
        // Only the row's own field may change; the check looks at that field alone.
        readSetting(named(c.field), settings, c.text, ",");
        EXPECT_TRUE(c.holds(settings));
    }
}

// Each bad text must throw an Exception quoting the text at fault: "44.5" fails because the point
// is no separator while the comma is in force, and " " fails even though an empty optional means
// none.
TEST(TemplateSettingTable, RefusesATextItsKindCannotRead) {
    const struct {
        const char* field;
        const char* text;
        const char* message;
    } cases[] = {
        {"nutWidth", "", "'' is not a valid floating point value"},
        {"nutWidth", "44.5", "'44.5' is not a valid floating point value"},
        {"saddleStrings", " ", "' ' is not a valid floating point value"},
        {"perpendicularFret", "8,0", "'8,0' is not a valid integer value"},
        {"paper", "A4", "'A4' is none of a4, letter, legal, a3 or fit"},
        {"units", "", "'' is none of mm or in"},
        {"saddleSetbacks", "1,5/2.5", "'2.5' is not a valid floating point value"},
        {"nutOffsets", "1/", "'' is not a valid floating point value"},
        {"shortString", "5@", "'5@' is not a string and a fret as S@F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TemplateSettings settings;
        try {
            readSetting(named(c.field), settings, c.text, ",");
            // Reached only if readSetting accepted the text; ADD_FAILURE records it and lets the
            // loop go on to the next case.
            ADD_FAILURE() << "taken";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// Writing uses a separator that is neither point nor comma, so every separator in the output can
// only have come from the argument.
TEST(TemplateSettingTable, WritesEachValueAsItIsTyped) {
    TemplateSettings settings;
    settings.nutWidth = 42.5;
    // One third has no short decimal form; the expected text shows it written with sixteen 3s
    // after the separator.
    settings.endMargin = 1.0 / 3;
    settings.saddleStrings = 50.25;
    // The treble scale is a string and is written back verbatim, its comma and trailing blank
    // untouched by the separator.
    settings.trebleScale = "6,48e2 ";
    settings.perpendicularFret = 12;
    settings.paper = PaperSize::Fit;
    settings.units = LengthUnit::Inches;
    settings.saddleSetbacks = {1.5, 2, 1.0 / 3};
    settings.shortString = TemplateSettings::ShortString{1, 12};
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"saddleSetbacks", "1\u066b5/2/0\u066b3333333333333333"},
        {"nutOffsets", ""},
        {"zeroFret", ""},
        {"shortString", "1@12"},
        {"nutWidth", "42\u066b5"},
        {"endWidth", "56"},
        {"endMargin", "0\u066b3333333333333333"},
        {"slotWidth", "0"},
        {"nutStrings", ""},
        {"saddleStrings", "50\u066b25"},
        {"trebleScale", "6,48e2 "},
        {"perpendicularFret", "12"},
        {"paper", "fit"},
        {"units", "in"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingValueText(named(c.field), settings, "\u066b"), c.text) << c.field;
    }
}

// Placeholders in a description are filled from the row: {default} with its default, {0} and {1}
// with its default numbers, {names} with its choices joined by "or", and {names,} with the serial
// comma.
TEST(TemplateSettingTable, DescribesEachDefaultWithTheSeparatorInForce) {
    const struct {
        const char* field;
        std::string_view text;
        const char* described;
    } cases[] = {
        {"nutWidth", "(default {default})", "(default 43)"},
        {"nutStrings", "less {0}, or narrower than {1}", "less 8, or narrower than 16"},
        {"saddleStrings", "пусто — {0} мм", "пусто — 52 мм"},
        {"perpendicularFret", "{default}", "0"},
        {"paper", "{names,}; {names} ({default})",
         "a4, letter, legal, a3, or fit; a4, letter, legal, a3 or fit (a4)"},
        {"units", "{names} {default} {x} {", "mm or in mm {x} {"},
        {"trebleScale", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingDescription(named(c.field), c.text, ","), c.described) << c.field;
    }
    // The row is copied so its default numbers can be changed without touching the table.
    TemplateSetting half = named("endMargin");
    half.defaultNumbers = {0.5, 1e21};
    // 0.5 takes the comma in force, "0,5", and 1e21 comes out in exponent form, "1e+21".
    EXPECT_EQ(settingDescription(half, "{0} {1}", ","), "0,5 1e+21");
}

// Each reader finds a setting by one of these names: two rows with the same
// one would hide the second.
TEST(TemplateSettingTable, NamesEachSettingOnceEverywhere) {
    std::set<std::string_view> fields, options, objects, labels, keys;
    std::set<size_t> members;
    for (const TemplateSetting& setting : TemplateSettingTable) {
        // insert reports false for a name already in the set, so a second row with the same field
        // fails here, and likewise for the option, dialog object, label and key below.
        EXPECT_TRUE(fields.insert(setting.field).second) << setting.field;
        EXPECT_TRUE(options.insert(setting.option).second) << setting.option;
        EXPECT_TRUE(objects.insert(setting.dialogObject).second) << setting.dialogObject;
        EXPECT_TRUE(labels.insert(setting.pageLabel).second) << setting.pageLabel;
        EXPECT_TRUE(keys.insert(setting.addressKey).second) << setting.addressKey;
        // Lookup must return the table's own row, not a copy or an earlier row of the same name.
        EXPECT_EQ(templateSetting(setting.field), &setting);
        // A setting the template fills in when left empty says what it drew;
        // a zero fret left empty is none.
        EXPECT_EQ(setting.drawn != nullptr,
                  setting.kind() == SettingKind::OptionalLength && setting.field != "zeroFret")
            << setting.field;
    }
    // The address keys the page has always written, which old links hold.
    EXPECT_EQ(keys, (std::set<std::string_view>{"nut", "end", "margin", "slot", "nutStrings",
                                                "saddleStrings", "treble", "perpendicular", "paper",
                                                "units", "saddleSetbacks", "nutOffsets", "zeroFret",
                                                "shortString"}));
    // Names are matched exactly: a different capital finds nothing, and neither does an empty
    // name.
    EXPECT_EQ(templateSetting("NutWidth"), nullptr);
    EXPECT_EQ(templateSetting(""), nullptr);
}

// copySetting copies only the named field; nutWidth and units in the target keep their defaults,
// 43 and millimetres, although the source differs.
TEST(TemplateSettingTable, CopiesOneSettingAlone) {
    TemplateSettings from;
    from.nutWidth = 40;
    from.nutStrings = 33;
    from.units = LengthUnit::Inches;
    TemplateSettings to;
    copySetting(named("nutStrings"), to, from);
    EXPECT_EQ(to.nutStrings, 33.0);
    EXPECT_EQ(to.nutWidth, 43.0);
    EXPECT_EQ(to.units, LengthUnit::Millimetres);
}

}  // namespace
}  // namespace grifograf
