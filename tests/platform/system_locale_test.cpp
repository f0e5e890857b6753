// The system locale's separator, read from the environment a program starts
// with: the probe prints what QLocale::system() gives and what the programs
// read, for every way LC_ALL, LC_NUMERIC and LANG can name a locale, with the
// variables Qt reads for other things set beside them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "decimal_separator.h"

namespace grifograf {
namespace {

struct Probed {
    std::string qt;
    std::string read;
};

// Runs the probe with `settings` ("NAME=value" sets, a bare "NAME" unsets)
// on top of an environment without any locale variable.
Probed probe(const std::vector<std::string>& settings) {
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LC_MESSAGES", "LANGUAGE",
                                 "LC_CTYPE", "LC_MONETARY", "LC_TIME"}) {
            unsetenv(name);
        }
        for (const std::string& setting : settings) {
            const size_t equals = setting.find('=');
            if (equals == std::string::npos) {
                unsetenv(setting.c_str());
            } else {
                setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            }
        }
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(GRIFOGRAF_DECIMAL_PROBE_PATH, GRIFOGRAF_DECIMAL_PROBE_PATH, nullptr);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const size_t first = text.find('\n');
    const size_t second = text.find('\n', first + 1);
    if (first == std::string::npos || second != text.size() - 1) {
        ADD_FAILURE() << "the probe printed '" << text << "'";
        return {};
    }
    return {text.substr(0, first), text.substr(first + 1, second - first - 1)};
}

std::string describe(const std::vector<std::string>& settings) {
    std::string text;
    for (const std::string& setting : settings) {
        text += setting + " ";
    }
    return text.empty() ? "(no locale variables)" : text;
}

// Each of the three unset, empty, or naming a locale with a comma, a full
// stop or an Arabic separator.
TEST(SystemDecimalSeparator, EveryOrderOfLcAllLcNumericAndLang) {
    const std::vector<std::string> values{"", "=", "=de_DE.UTF-8", "=en_US.UTF-8", "=ar_EG"};
    std::set<std::string> seen;
    for (const std::string& all : values) {
        for (const std::string& numeric : values) {
            for (const std::string& lang : values) {
                std::vector<std::string> settings;
                for (const auto& [name, value] :
                     {std::pair{"LC_ALL", all}, {"LC_NUMERIC", numeric}, {"LANG", lang}}) {
                    if (!value.empty()) {
                        settings.push_back(name + value);
                    }
                }
                const Probed probed = probe(settings);
                EXPECT_EQ(probed.read, probed.qt) << describe(settings);
                seen.insert(probed.qt);
            }
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{".", ",", "\u066b"}));
}

// LC_MESSAGES, LANGUAGE and the other categories choose the system locale's
// language and its other data, never the numbers' separator.
TEST(SystemDecimalSeparator, OtherLocaleVariablesChangeNothing) {
    const std::vector<std::vector<std::string>> cases{
        {"LC_MESSAGES=de_DE.UTF-8"},
        {"LANGUAGE=de:fr"},
        {"LC_CTYPE=de_DE.UTF-8", "LC_MONETARY=de_DE", "LC_TIME=de_DE"},
        {"LC_MESSAGES=en_US", "LANG=de_DE"},
        {"LANGUAGE=en", "LC_NUMERIC=ru_RU"},
        {"LC_MESSAGES=ar_EG", "LC_ALL=fr_CH"},
        {"LANG=sr_RS@latin", "LC_MESSAGES=C"},
        {"LC_ALL=de_latn_CH"},
        {"LC_NUMERIC=de_Latn_CH", "LANG=de_DE"},
        {"LC_ALL=\xe9\xe9", "LANG=de_DE"},
        {"LC_ALL=POSIX", "LANG=de_DE"},
        {"LC_NUMERIC=C", "LANG=ar_EG"},
        {"LC_ALL=xx_DE", "LC_NUMERIC=de_DE"},
        {"LANG=C.UTF-8", "LC_MESSAGES=de_DE"},
    };
    for (const std::vector<std::string>& settings : cases) {
        const Probed probed = probe(settings);
        EXPECT_EQ(probed.read, probed.qt) << describe(settings);
    }
}

TEST(NumericLocaleName, FirstSetAndNotEmptyOfLcAllLcNumericAndLang) {
    const struct {
        const char* all;
        const char* numeric;
        const char* lang;
        const char* name;
    } cases[] = {
        {nullptr, nullptr, nullptr, "C"},
        {"", "", "", "C"},
        {"a", "b", "c", "a"},
        {"", "b", "c", "b"},
        {nullptr, nullptr, "c", "c"},
        {"", "", "c", "c"},
        {nullptr, "b", nullptr, "b"},
    };
    for (const auto& c : cases) {
        for (const auto& [name, value] :
             {std::pair{"LC_ALL", c.all}, {"LC_NUMERIC", c.numeric}, {"LANG", c.lang}}) {
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        EXPECT_EQ(numericLocaleName(), c.name);
    }
}

}  // namespace
}  // namespace grifograf
