// Every locale name read without Qt gives the first character of the decimal
// point QLocale gives it: the names of Qt's own locales in every spelling,
// every language code with every territory code, every language, script and
// territory together, and names that are odd or broken.

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "decimal_separator.h"

namespace grifograf {
namespace {

// As the system locale reads a name from the environment: bytes as Latin-1.
std::string qtSeparator(const std::string& name) {
    const QString point =
        QLocale(QString::fromLatin1(name.data(), qsizetype(name.size()))).decimalPoint();
    if (point.isEmpty()) {
        return ".";
    }
    const qsizetype length = point.size() > 1 && point.at(0).isHighSurrogate() ? 2 : 1;
    return point.left(length).toStdString();
}

// Checks every name and returns the separators seen, so that a test can show
// it met more than one.
std::set<std::string> expectSameAsQt(const std::vector<std::string>& names) {
    std::set<std::string> seen;
    int failures = 0;
    for (const std::string& name : names) {
        const std::string expected = qtSeparator(name);
        const std::string_view read = localeDecimalSeparator(name);
        if (read != expected && ++failures <= 20) {
            ADD_FAILURE() << "'" << name << "': read '" << read << "', Qt gives '" << expected
                          << "'";
        }
        seen.insert(expected);
    }
    EXPECT_EQ(failures, 0) << "of " << names.size() << " names";
    return seen;
}

const std::set<std::string> AllSeparators{".", ",", "\u066b"};

std::string asciiCase(std::string text, bool upper) {
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return text;
}

std::string withDashes(std::string text) {
    for (char& c : text) {
        if (c == '_') {
            c = '-';
        }
    }
    return text;
}

std::string scriptCode(int script) {
    return QLocale::scriptToCode(QLocale::Script(script)).toStdString();
}

std::string territoryCode(int territory) {
    return QLocale::territoryToCode(QLocale::Territory(territory)).toStdString();
}

// Every code a language is known by, and the old codes that still name one.
std::vector<std::string> allLanguageCodes() {
    std::set<std::string> codes{"no", "tl", "sh", "mo", "iw", "in", "ji", "und", "zxx", "qaa"};
    for (int language = QLocale::C; language <= QLocale::LastLanguage; ++language) {
        for (const QLocale::LanguageCodeType type : {QLocale::ISO639Part1, QLocale::ISO639Part2B,
                                                     QLocale::ISO639Part2T, QLocale::ISO639Part3}) {
            const QString code = QLocale::languageToCode(QLocale::Language(language), type);
            if (!code.isEmpty()) {
                codes.insert(code.toStdString());
            }
        }
    }
    return {codes.begin(), codes.end()};
}

TEST(LocaleDecimalSeparator, ReadsKnownNames) {
    const struct {
        const char* name;
        const char* separator;
    } cases[] = {
        {"de_DE.UTF-8", ","},
        {"ru_RU.UTF-8", ","},
        {"en_US.UTF-8", "."},
        {"en_GB", "."},
        {"C", "."},
        {"POSIX", "."},
        {"C.UTF-8", "."},
        {"", "."},
        {"ar_EG", "\u066b"},
        {"fa", "\u066b"},
        {"de_CH", "."},
        {"de_Latn_CH", "."},
        // A script in the wrong case is read as a territory, and not known.
        {"de_latn_CH", ","},
        {"pt.BR", ","},
        {"sr@latin", ","},
        {"de-AT@euro", ","},
        {"ru", ","},
        {"xx_RU", "."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localeDecimalSeparator(c.name), c.separator) << c.name;
        EXPECT_EQ(qtSeparator(c.name), c.separator) << c.name;
    }
}

// Qt's own locales, by name, by BCP 47 name and by all three codes, each with
// a codeset or modifier after it, "-" for "_", and in lower and upper case.
TEST(LocaleDecimalSeparator, EveryLocaleOfQtInEverySpelling) {
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 500);
    std::set<std::string> bases;
    for (const QLocale& locale : locales) {
        bases.insert(locale.name().toStdString());
        bases.insert(locale.bcp47Name().toStdString());
        bases.insert(QLocale::languageToCode(locale.language()).toStdString() + "_" +
                     scriptCode(locale.script()) + "_" + territoryCode(locale.territory()));
    }
    const char* const suffixes[] = {"",       ".UTF-8", ".utf8",    "@euro", ".ISO-8859-1@euro",
                                    "@latin", ".",      "@",        "_",     "-",
                                    "__",     "_X",     ".UTF-8_DE"};
    std::vector<std::string> names;
    for (const std::string& base : bases) {
        for (const char* suffix : suffixes) {
            const std::string name = base + suffix;
            names.insert(names.end(),
                         {name, withDashes(name), asciiCase(name, false), asciiCase(name, true)});
        }
    }
    EXPECT_EQ(expectSameAsQt(names), AllSeparators);
}

TEST(LocaleDecimalSeparator, EveryLanguageCodeWithEveryTerritoryCode) {
    std::vector<std::string> territories{""};
    for (int territory = 1; territory <= QLocale::LastTerritory; ++territory) {
        territories.push_back("_" + territoryCode(territory));
    }
    territories.insert(territories.end(), {"_de", "_Ru", "_419", "_001", "_999", "_ZZ", "_XK"});
    std::vector<std::string> names;
    for (const std::string& language : allLanguageCodes()) {
        for (const std::string& territory : territories) {
            names.push_back(language + territory);
            names.push_back(asciiCase(language, true) + territory);
        }
    }
    EXPECT_EQ(expectSameAsQt(names), AllSeparators);
}

// Every language with every script, alone and with territories: the ones
// Qt has locales of that language for, and a sixteenth of all the others,
// taken so that each script meets each territory with some twenty languages.
// Where Qt has no locale for the three, it falls back on likely ones in its
// own order.
TEST(LocaleDecimalSeparator, EveryLanguageWithEveryScriptAndTerritories) {
    std::set<std::string> seen;
    for (int language = QLocale::C + 1; language <= QLocale::LastLanguage; ++language) {
        const auto id = QLocale::Language(language);
        const std::string code = QLocale::languageToCode(id).toStdString();
        std::set<int> spoken;
        for (const QLocale& locale :
             QLocale::matchingLocales(id, QLocale::AnyScript, QLocale::AnyTerritory)) {
            spoken.insert(locale.territory());
        }
        std::vector<std::string> names;
        for (int script = 1; script <= QLocale::LastScript; ++script) {
            const std::string base = code + "_" + scriptCode(script);
            names.push_back(base);
            for (int territory = 1; territory <= QLocale::LastTerritory; ++territory) {
                if (spoken.count(territory) || (language + script + territory) % 16 == 0) {
                    names.push_back(base + "_" + territoryCode(territory));
                }
            }
        }
        const std::set<std::string> found = expectSameAsQt(names);
        seen.insert(found.begin(), found.end());
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_EQ(seen, AllSeparators);
}

TEST(LocaleDecimalSeparator, OddAndBrokenNames) {
    std::vector<std::string> names{
        "c",
        "posix",
        "Posix",
        "C.utf8",
        "POSIX.UTF-8",
        "C@euro",
        "en_US_POSIX",
        "de__DE",
        "_DE",
        "-de",
        ".UTF-8",
        "@euro",
        "de-",
        "de_",
        "de.",
        "de@",
        "d",
        "deutsch",
        "ger",
        "deu",
        "ger_DE",
        "de_DE_DE",
        "de_CH_DE",
        "de DE",
        " de_DE",
        "de_DE ",
        "de\tDE",
        "de\nDE",
        "de_\xe9",
        "\xe9s_ES",
        "es_ES\xe9",
        "de\xe9_CH",
        "de_Latn",
        "de_latn",
        "de_LATN_CH",
        "de_Latn_latn",
        "de_Latn_Latn",
        "de_Cyrl_CH",
        "zh_Hant",
        "zh_Hant_CN",
        "zh_TW",
        "zh_HK",
        "zh-Hans-HK",
        "zh_Hans_TW.UTF-8",
        "es_419",
        "en_001",
        "en_150",
        "es_XX",
        "es_123",
        "es_1",
        "es_12",
        "es_1234",
        "en_US.UTF-8@euro",
        "uz_UZ@cyrillic",
        "uz_Cyrl",
        "uz_Arab",
        "sr_RS@latin",
        "sr_Latn_RS",
        "sr_Cyrl_BA",
        "ar_SA",
        "ar_MA",
        "ar_TN",
        "ar_DZ",
        "ps_AF",
        "ur_IN",
        "ur_PK",
        "my_MM",
        "mr",
        "ne",
        "bn_BD",
        "no_NO",
        "nb",
        "nn_NO",
        "tl_PH",
        "iw_IL",
        "in_ID",
        "ji",
        "sh",
        "mo",
        "ks",
        "und",
        "und_DE",
        "und_Latn",
        "zxx",
        "123",
        "1a_DE",
        "de1_DE",
        "xx_YY",
        "de_DE.",
        "de_DE..",
        "de..DE",
        "de_.DE",
        "de@_DE",
        "de-_CH",
        "de_-CH",
        "de_Latn_",
        "de_Latn@CH",
        "de.Latn.CH",
        "de@Latn@CH",
        "en_US.ISO-8859-15@euro.UTF-8",
        "ru_RU.KOI8-R",
        "ja_JP.eucJP",
        "pt_BR.UTF-8",
        "pt_PT",
        "fr_CA",
        "fr_CH",
        "it_CH",
        "rm_CH",
        "es_MX",
        "es_ES",
        std::string("de_DE.") + std::string(10000, 'x'),
        std::string(100000, 'a'),
        std::string(100000, '_'),
        "de_" + std::string(100000, 'D'),
    };
    // Every byte after a language, between a language and a territory, and
    // alone.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string c(1, char(byte));
        names.insert(names.end(), {c, "de" + c, "de" + c + "CH", c + "de_CH", "ar" + c + "EG"});
    }
    expectSameAsQt(names);
}

// Names put together at random from the pieces names are made of.
TEST(LocaleDecimalSeparator, NamesMadeOfRandomPieces) {
    const char* const pieces[] = {"de", "DE", "ch", "CH", "Latn",  "latn", "Arab", "Cyrl",
                                  "_",  "-",  ".",  "@",  "UTF-8", "sr",   "RS",   "419",
                                  "x",  "ar", "EG", "fa", "pt",    "BR",   "es",   "C"};
    std::mt19937 random(20261216);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(1, 7);
    std::vector<std::string> names;
    for (int i = 0; i < 200000; ++i) {
        std::string name;
        for (int n = count(random); n > 0; --n) {
            name += pieces[piece(random)];
        }
        names.push_back(name);
    }
    EXPECT_EQ(expectSameAsQt(names), AllSeparators);
}

}  // namespace
}  // namespace grifograf
