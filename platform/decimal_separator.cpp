#include "decimal_separator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "locale_key.h"

namespace grifograf {
namespace {

struct LanguageCode {
    char code[4];  // lower case
    uint16_t id;
};

struct TerritoryCode {
    char code[4];  // upper case
    uint16_t id;
};

struct Combination {
    uint32_t key;  // localeKey(language, script, territory)
    uint8_t separator;
};

#include "locale_table.inc"

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string asciiCase(std::string_view text, bool upper) {
    std::string changed(text);
    for (char& c : changed) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return changed;
}

// The id of `code` in a table sorted by code, or 0.
template <typename Entry, size_t N>
uint16_t idOf(const Entry (&table)[N], const std::string& code) {
    const auto found = std::lower_bound(std::begin(table), std::end(table), code,
                                        [](const Entry& entry, const std::string& sought) {
                                            return sought.compare(entry.code) > 0;
                                        });
    return found != std::end(table) && code == found->code ? found->id : 0;
}

// A script code only as Qt writes it: "Latn" is one, "latn" is not.
uint16_t scriptIdOf(std::string_view tag) {
    for (size_t id = 1; id < std::size(ScriptCodes); ++id) {
        if (tag == ScriptCodes[id]) {
            return static_cast<uint16_t>(id);
        }
    }
    return 0;
}

struct LocaleTags {
    std::string_view language;
    std::string_view script;
    std::string_view territory;
};

// Splits a name into its tags: each a run of ASCII letters and digits ended
// by one of "_-.@" or the name's end. The first is the language (2 or 3
// characters), the second the script when it is a script code and otherwise
// the territory, the next the territory after a script; reading stops at the
// first tag that is empty or holds anything else, and what follows the tags
// read is ignored. False when there is no language tag.
bool splitLocaleName(std::string_view name, LocaleTags& tags) {
    enum class Expecting { Language, Script, Territory, Nothing };
    Expecting expecting = Expecting::Language;
    while (!name.empty() && expecting != Expecting::Nothing) {
        const std::string_view tag = name.substr(0, name.find_first_of("_-.@"));
        if (tag.empty() || !std::all_of(tag.begin(), tag.end(), isAsciiLetterOrDigit)) {
            break;
        }
        name.remove_prefix(tag.size());
        const bool more = !name.empty();
        if (more) {
            name.remove_prefix(1);
        }
        switch (expecting) {
            case Expecting::Language:
                if (tag.size() != 2 && tag.size() != 3) {
                    return false;
                }
                tags.language = tag;
                expecting = more ? Expecting::Script : Expecting::Nothing;
                break;
            case Expecting::Script:
                if (scriptIdOf(tag) != 0) {
                    tags.script = tag;
                    expecting = more ? Expecting::Territory : Expecting::Nothing;
                    break;
                }
                tags.territory = tag;
                expecting = Expecting::Nothing;
                break;
            case Expecting::Territory:
                tags.territory = tag;
                expecting = Expecting::Nothing;
                break;
            case Expecting::Nothing:
                break;
        }
    }
    return expecting != Expecting::Language;
}

}  // namespace

std::string_view localeDecimalSeparator(std::string_view name) {
    constexpr std::string_view CLocale = ".";
    LocaleTags tags;
    if (!splitLocaleName(name, tags)) {
        return CLocale;
    }
    const uint32_t language = idOf(LanguageCodes, asciiCase(tags.language, false));
    if (language == 0) {
        return CLocale;
    }
    const uint32_t script = scriptIdOf(tags.script);
    const uint32_t territory = tags.territory.size() == 2 || tags.territory.size() == 3
                                   ? idOf(TerritoryCodes, asciiCase(tags.territory, true))
                                   : 0;
    const uint32_t key = localeKey(language, script, territory);
    const auto found = std::lower_bound(
        std::begin(Combinations), std::end(Combinations), key,
        [](const Combination& entry, uint32_t sought) { return entry.key < sought; });
    if (found != std::end(Combinations) && found->key == key) {
        return Separators[found->separator];
    }
    return Separators[LanguageSeparators[language]];
}

std::string numericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

std::string systemDecimalSeparator() {
    return std::string(localeDecimalSeparator(numericLocaleName()));
}

}  // namespace grifograf
