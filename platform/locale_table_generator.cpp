// Writes the table the batch command reads its decimal separator from, taken
// from QLocale itself at build time, so that a program without Qt finds the
// separator Qt would find:
//
//   every 2- and 3-letter code ──QLocale::codeToLanguage──► language ids
//   every script id ──QLocale::scriptToCode──► script codes
//   every 2- and 3-character code ──QLocale::codeToTerritory──► territory ids
//   every (language, script, territory) ──QLocale(...).decimalPoint()──► its
//     first character: one per language, and the combinations that differ
//
// Usage: locale_table_generator OUTPUT.inc

#include <QLocale>
#include <QString>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "locale_key.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "locale_table_generator: " << why << '\n';
    std::exit(1);
}

// The first character of the decimal point, as UTF-8.
std::string firstCharacter(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    if (point.isEmpty()) {
        // The system locale would then fall back on another locale's data;
        // the table cannot say which, so it refuses to be made.
        fail("an empty decimal point for " + locale.name().toStdString());
    }
    const qsizetype length = point.at(0).isHighSurrogate() && point.size() > 1 ? 2 : 1;
    return point.left(length).toStdString();
}

// A C++ string literal of exactly these bytes.
std::string literal(const std::string& bytes) {
    std::string text = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
            text += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            text += escape;
        }
    }
    return text + "\"";
}

std::vector<std::string> codesOf(const std::string& alphabet, size_t length) {
    std::vector<std::string> codes{""};
    for (size_t i = 0; i < length; ++i) {
        std::vector<std::string> longer;
        for (const std::string& code : codes) {
            for (const char c : alphabet) {
                longer.push_back(code + c);
            }
        }
        codes = std::move(longer);
    }
    return codes;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        fail("usage: locale_table_generator OUTPUT");
    }
    // QLocale(language, script, territory) takes the default locale where it
    // finds no data, whereas a locale read by name takes "C": with "C" as the
    // default the two agree, whatever locale the build runs in.
    QLocale::setDefault(QLocale::c());

    const int lastLanguage = QLocale::LastLanguage;
    const int lastScript = QLocale::LastScript;
    const int lastTerritory = QLocale::LastTerritory;
    if (lastLanguage > MaxLocaleId || lastScript > MaxLocaleId || lastTerritory > MaxLocaleId) {
        fail("more ids than the key has bits for");
    }

    std::ostringstream out;
    out << "// Made by locale_table_generator from Qt " << qVersion() << "'s locale data.\n\n";

    // Language codes, lower case, in sorted order (the lookup searches them).
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    std::map<std::string, int> languages;
    for (const size_t length : {2, 3}) {
        for (const std::string& code : codesOf(letters, length)) {
            const QLocale::Language language =
                QLocale::codeToLanguage(QString::fromStdString(code));
            if (language != QLocale::AnyLanguage) {
                languages[code] = language;
            }
        }
    }
    out << "constexpr LanguageCode LanguageCodes[] = {\n";
    for (const auto& [code, id] : languages) {
        out << "    {" << literal(code) << ", " << id << "},\n";
    }
    out << "};\n\n";

    // Script codes as Qt spells them, indexed by id (0, any script, has none).
    out << "constexpr char ScriptCodes[][5] = {\n    \"\",\n";
    for (int script = 1; script <= lastScript; ++script) {
        const std::string code = QLocale::scriptToCode(QLocale::Script(script)).toStdString();
        if (code.size() != 4) {
            fail("script " + std::to_string(script) + " has the code '" + code + "'");
        }
        out << "    " << literal(code) << ",\n";
    }
    out << "};\n\n";

    // Territory codes, upper case (letters and digits), in sorted order.
    const std::string alphanumerics = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::map<std::string, int> territories;
    for (const size_t length : {2, 3}) {
        for (const std::string& code : codesOf(alphanumerics, length)) {
            const QLocale::Territory territory =
                QLocale::codeToTerritory(QString::fromStdString(code));
            if (territory != QLocale::AnyTerritory) {
                territories[code] = territory;
            }
        }
    }
    out << "constexpr TerritoryCode TerritoryCodes[] = {\n";
    for (const auto& [code, id] : territories) {
        out << "    {" << literal(code) << ", " << id << "},\n";
    }
    out << "};\n\n";

    // The separators, each once; the tables below hold their indexes.
    std::vector<std::string> separators;
    const auto indexOf = [&separators](const std::string& separator) {
        for (size_t i = 0; i < separators.size(); ++i) {
            if (separators[i] == separator) {
                return i;
            }
        }
        separators.push_back(separator);
        return separators.size() - 1;
    };
    std::vector<size_t> languageSeparator(static_cast<size_t>(lastLanguage) + 1, indexOf("."));
    std::vector<std::pair<uint32_t, size_t>> combinations;
    for (int language = QLocale::C; language <= lastLanguage; ++language) {
        const auto l = QLocale::Language(language);
        const size_t usual =
            indexOf(firstCharacter(QLocale(l, QLocale::AnyScript, QLocale::AnyTerritory)));
        languageSeparator[static_cast<size_t>(language)] = usual;
        for (int script = 0; script <= lastScript; ++script) {
            for (int territory = 0; territory <= lastTerritory; ++territory) {
                const size_t separator = indexOf(firstCharacter(
                    QLocale(l, QLocale::Script(script), QLocale::Territory(territory))));
                if (separator != usual) {
                    const uint32_t key =
                        localeKey(uint32_t(language), uint32_t(script), uint32_t(territory));
                    combinations.emplace_back(key, separator);
                }
            }
        }
    }
    if (separators.size() > 255) {
        fail("more separators than a byte can index");
    }
    for (const std::string& separator : separators) {
        if (separator.size() > 4) {
            fail("a separator of more than 4 bytes");
        }
    }

    out << "constexpr char Separators[][5] = {\n";
    for (const std::string& separator : separators) {
        out << "    " << literal(separator) << ",\n";
    }
    out << "};\n\n";

    out << "// Indexed by language id: the separator of the language alone.\n"
        << "constexpr uint8_t LanguageSeparators[] = {";
    for (size_t i = 0; i < languageSeparator.size(); ++i) {
        out << (i % 32 == 0 ? "\n    " : " ") << languageSeparator[i] << ",";
    }
    out << "\n};\n\n";

    // Keys ascend as they were made: language, then script, then territory.
    out << "// Combinations whose separator is not their language's, by key.\n"
        << "constexpr Combination Combinations[] = {\n";
    for (const auto& [key, separator] : combinations) {
        out << "    {" << key << "u, " << separator << "},\n";
    }
    out << "};\n";

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        fail(std::string("cannot write ") + argv[1]);
    }
    return 0;
}
