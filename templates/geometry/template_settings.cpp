/*
 * Reads, writes, copies and describes one TemplateSettings member through the member pointer held
 * by its TemplateSettingTable row. Each function visits that pointer's variant, and `if constexpr`
 * on the member's decayed type picks the conversion at compile time, so a row needs no code of its
 * own. settingDescription reuses settingValueText on a default-constructed TemplateSettings to
 * write a setting's default into its help.
 */
#include "template_settings.h"

#include <type_traits>

#include "exceptions.h"
#include "number_text.h"

namespace grifograf {

// Linear scan in table order; the first row whose field matches wins, and an unknown field gives
// nullptr.
const TemplateSetting* templateSetting(std::string_view field) {
    for (const TemplateSetting& setting : TemplateSettingTable) {
        if (setting.field == field) {
            return &setting;
        }
    }
    return nullptr;
}

std::string settingValueText(const TemplateSetting& setting, const TemplateSettings& settings,
                             std::string_view decimalSeparator) {
    return std::visit(
        [&](auto member) -> std::string {
            // The pointer picks the member; in the chain below, the final branch is reached only
            // by LengthUnit, the one variant type no earlier test names.
            const auto& value = settings.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, double>) {
                return settingText(value, decimalSeparator);
            } else if constexpr (std::is_same_v<Value, std::optional<double>>) {
                return value ? settingText(*value, decimalSeparator) : std::string();
            } else if constexpr (std::is_same_v<Value, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<Value, int32_t>) {
                return IntToStr(value);
            } else if constexpr (std::is_same_v<Value, PaperSize>) {
                return std::string(paperName(value));
            } else if constexpr (std::is_same_v<Value, std::vector<double>>) {
                return lengthListText(value, std::string(decimalSeparator));
            } else if constexpr (std::is_same_v<Value,
                                                std::optional<TemplateSettings::ShortString>>) {
                return shortStringText(value);
            } else {
                return std::string(unitsName(value));
            }
        },
        setting.member);
}

void readSetting(const TemplateSetting& setting, TemplateSettings& settings,
                 const std::string& text, std::string_view decimalSeparator) {
    std::visit(
        [&](auto member) {
            auto& value = settings.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, double>) {
                value = toDouble(StrToFloat(text, decimalSeparator));
            } else if constexpr (std::is_same_v<Value, std::optional<double>>) {
                // An empty text resets the length to nullopt, the template's default, instead of
                // being read as a number.
                value = text.empty()
                            ? std::nullopt
                            : std::optional<double>(toDouble(StrToFloat(text, decimalSeparator)));
            } else if constexpr (std::is_same_v<Value, std::string>) {
                value = text;
            } else if constexpr (std::is_same_v<Value, int32_t>) {
                value = StrToInt(text);
            } else if constexpr (std::is_same_v<Value, std::vector<double>>) {
                value = readLengthList(text, std::string(decimalSeparator));
            } else if constexpr (std::is_same_v<Value,
                                                std::optional<TemplateSettings::ShortString>>) {
                value = readShortString(text);
            } else {
                // The immediately invoked lambda picks the name lookup for PaperSize or
                // LengthUnit, the two types left here, so both share the refusal below.
                const auto named = [&] {
                    if constexpr (std::is_same_v<Value, PaperSize>) {
                        return paperFromName(text);
                    } else {
                        return unitsFromName(text);
                    }
                }();
                if (!named) {
                    // E.g. "a5" for paper gives "'a5' is none of a4, letter, legal, a3 or fit",
                    // and the member keeps its old value because the throw comes before the
                    // assignment.
                    throw ETemplateError("'" + text + "' is none of " + settingNames(setting));
                }
                value = *named;
            }
        },
        setting.member);
}

void copySetting(const TemplateSetting& setting, TemplateSettings& to,
                 const TemplateSettings& from) {
    // The same pointer applied to both objects copies the member whatever its type.
    std::visit([&](auto member) { to.*member = from.*member; }, setting.member);
}

std::string settingNames(const TemplateSetting& setting, bool lastComma) {
    // kind() is the variant's index, so only Paper and Units rows have names to list.
    switch (setting.kind()) {
        case SettingKind::Paper:
            return namesOf(Papers, lastComma);
        case SettingKind::Units:
            return namesOf(Units, lastComma);
        default:
            return {};
    }
}

std::string settingDescription(const TemplateSetting& setting, std::string_view text,
                               std::string_view decimalSeparator) {
    struct Marker {
        std::string_view name;
        std::string value;
    };
    // All five values are built on every call, used or not; {default} comes from a
    // default-constructed TemplateSettings, that is the member's initializer, and {0} and {1} use
    // 0 where a row leaves defaultNumbers unset.
    const Marker markers[] = {
        {"{default}", settingValueText(setting, TemplateSettings{}, decimalSeparator)},
        {"{0}", settingText(setting.defaultNumbers[0], decimalSeparator)},
        {"{1}", settingText(setting.defaultNumbers[1], decimalSeparator)},
        {"{names}", settingNames(setting)},
        {"{names,}", settingNames(setting, true)},
    };
    std::string written;
    while (!text.empty()) {
        const Marker* found = nullptr;
        // Markers are sought only at a '{'; no marker is a prefix of another, so at most one
        // matches, and a '{' that starts none is copied as an ordinary character.
        if (text.front() == '{') {
            for (const Marker& marker : markers) {
                if (text.substr(0, marker.name.size()) == marker.name) {
                    found = &marker;
                }
            }
        }
        if (found != nullptr) {
            written += found->value;
            // Skipping the whole marker keeps its braces out of the result: "(0 to {0})" becomes
            // "(0 to ", then defaultNumbers[0]'s text, then ")".
            text.remove_prefix(found->name.size());
        } else {
            written += text.front();
            text.remove_prefix(1);
        }
    }
    return written;
}

}  // namespace grifograf
