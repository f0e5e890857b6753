/*
 * Tests the command-line front end in two ways: runCli is called in-process with string streams
 * and Qt file writers, and the installed binary is run through the shell under a chosen locale.
 * Each run is reduced to an Outcome holding the exit code and the text of both streams. Tests then
 * compare the tab-separated table lines, the JSON output, or the reason line printed before the
 * usage text. The table is one line per fret: the fret number, a tab, and the position to one
 * decimal, written with the separator in force.
 */
#include "cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "equal_temperament.h"
#include "fret_table.h"
#include "qt_files.h"

namespace grifograf {
namespace {

// One run's result. runProgram leaves err empty because it sends the program's stderr to
// /dev/null.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Each call builds fresh streams and file writers, so no state carries from one run to the next.
// The separator argument is the decimal separator runCli is told is in force, and the tests treat
// it as the locale's. --decimal replaces it.
Outcome runInProcess(const std::vector<std::string>& arguments,
                     const std::string& separator = ",") {
    std::ostringstream out;
    std::ostringstream err;
    QtFileWriters files;
    const int code = runCli(arguments, separator, out, err, &files);
    return {code, out.str(), err.str()};
}

// Returns the line at zero-based index, so index 20 is the 21st line. The loop reads index + 1
// lines and keeps the last one read.
std::string line(const std::string& text, int index) {
    std::istringstream lines(text);
    std::string current;
    for (int i = 0; i <= index && std::getline(lines, current); ++i) {
    }
    return current;
}

// The first 30 characters are exactly four lines: 7 + 7 + 8 + 8 bytes for frets 1 to 4. The
// default table has 21 frets and one '\n' ending each line.
TEST(Cli, DefaultsPrintTheTable) {
    const Outcome r = runInProcess({});
    EXPECT_EQ(r.code, ExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, 30), "1\t36,4\n2\t70,7\n3\t103,0\n4\t133,6\n");
    // Index 20 is the last line, fret 21.
    EXPECT_EQ(line(r.out, 20), "21\t455,1");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 21);
}

// The separator can come from the caller or from --decimal. Either way the default texts are
// written with it, and a multi-byte separator is copied in whole.
TEST(Cli, DefaultTextsFollowTheSeparatorInForce) {
    EXPECT_EQ(line(runInProcess({}, ".").out, 0), "1\t36.4");
    EXPECT_EQ(line(runInProcess({"--decimal", "."}).out, 0), "1\t36.4");
    // The literal is split because a hex escape swallows every following hex digit, so "\xAB4"
    // would be read as one escape.
    EXPECT_EQ(line(runInProcess({"--decimal", "\xD9\xAB"}).out, 0),
              "1\t36\xD9\xAB"
              "4");
    // The largest allowed fret count still prints with the separator in force.
    EXPECT_EQ(line(runInProcess({"--frets", "50"}).out, 49), "50\t611,6");
}

// Floats are printed with just enough digits to read back, so 36.35083 rather than a rounded 36.4.
// The "text" field keeps the table's one-decimal form.
TEST(Cli, JsonGivesEveryFloatSoItReadsBack) {
    const Outcome r = runInProcess({"--json", "--frets", "2"});
    EXPECT_EQ(r.code, ExitOk);
    EXPECT_EQ(r.out,
              "{\"scale_length\": 647.7, \"interval_coef\": 1.05946, \"picture_height\": 1097, "
              "\"last_fret_pos\": 70.66156, "
              "\"frets\": [{\"fret\": 1, \"spacing\": 36.35083, \"position\": 36.35083, \"text\": "
              "\"36,4\"}, {\"fret\": 2, \"spacing\": 34.31073, \"position\": 70.66156, \"text\": "
              "\"70,7\"}]}\n");
    // With a zero scale and a zero coefficient, the values that are not finite are printed as JSON
    // null and the texts as "NAN", and picture_height changes. Contrast this with --coef 0 alone,
    // which fails with division by zero in the next test.
    EXPECT_EQ(runInProcess({"--json", "--frets", "2", "--scale", "0", "--coef", "0"}).out,
              "{\"scale_length\": 0, \"interval_coef\": 0, \"picture_height\": 450, "
              "\"last_fret_pos\": null, "
              "\"frets\": [{\"fret\": 1, \"spacing\": null, \"position\": null, \"text\": "
              "\"NAN\"}, {\"fret\": 2, \"spacing\": null, \"position\": null, \"text\": "
              "\"NAN\"}]}\n");
}

// A separator that JSON must escape, read back by a JSON reader as the
// table's very text.
TEST(Cli, JsonTextsReadBackWhateverTheSeparator) {
    // Backslash and double quote must be escaped inside a JSON string, slash may be, and the last
    // separator is multi-byte. Qt's parser proves the escaping reads back to the exact separator.
    for (const std::string separator : {"\\", "\"", "/", "\xd9\xab"}) {
        const Outcome r = runInProcess({"--json", "--frets", "2", "--decimal", separator});
        ASSERT_EQ(r.code, ExitOk) << separator;
        QJsonParseError error;
        const QJsonDocument json =
            QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
        const QJsonArray frets = json.object()["frets"].toArray();
        ASSERT_EQ(frets.size(), 2) << r.out;
        EXPECT_EQ(frets[0]["text"].toString().toStdString(), "36" + separator + "4");
        EXPECT_EQ(frets[1]["text"].toString().toStdString(), "70" + separator + "7");
    }
}

// Every number the JSON prints reads back to the very float the calculation
// stored, for long tables of values of many magnitudes.
TEST(Cli, JsonNumbersReadBackToTheCalculatedFloats) {
    // Collects the floats the calculation hands to its target and ignores the table cells. The
    // JSON can then be checked against those exact values.
    struct Recorder : FretTableTarget {
        std::vector<float> spacings;
        std::vector<float> positions;
        void setRowCount(int32_t) override {}
        void setCell(int32_t, int32_t, const std::string&) override {}
        void fretComputed(int32_t, float spacing, float position) override {
            spacings.push_back(spacing);
            positions.push_back(position);
        }
    };
    // Finds each occurrence of the key, including its quotes and ": ", and parses the float that
    // follows it. Keys are quoted, so "spacing" never matches inside another key.
    auto printed = [](const std::string& out, const std::string& key) {
        std::vector<float> values;
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
            values.push_back(std::strtof(out.c_str() + at + key.size(), nullptr));
        }
        return values;
    };
    // These coefficients give values above and below the scale length and over many magnitudes
    // across 50 frets. The vectors are compared exactly, so any digit lost in printing fails the
    // test.
    for (const char* coef : {"1,05946", "0,95", "1,3"}) {
        SCOPED_TRACE(coef);
        Recorder calculated;
        FretSpacing spacing{};
        // This gives the reference floats directly, from the same texts the CLI run receives
        // through its options. It uses 50 frets and "6" as the fourth text.
        const FretCalcResult result =
            CalcFretTable({"647,7", coef, "50", "6"}, ",", calculated, spacing);
        const std::string out = runInProcess({"--json", "--frets", "50", "--coef", coef}).out;
        EXPECT_EQ(printed(out, "\"spacing\": "), calculated.spacings);
        EXPECT_EQ(printed(out, "\"position\": "), calculated.positions);
        EXPECT_EQ(printed(out, "\"last_fret_pos\": "), std::vector<float>{result.LastFretPos});
        EXPECT_EQ(printed(out, "\"scale_length\": "), std::vector<float>{result.ScaleLength});
        EXPECT_EQ(printed(out, "\"interval_coef\": "), std::vector<float>{result.IntervalCoef});
    }
}

// A negative coefficient is used with no range check. The "=" form keeps "-1" from being read as
// an option.
TEST(Cli, ValuesAreTakenAsGiven) {
    EXPECT_EQ(line(runInProcess({"--coef", "-1"}).out, 0), "1\t1295,0");
    EXPECT_EQ(line(runInProcess({"--coef=-1"}).out, 1), "2\t0,0");
    // Blanks around the value, a leading '+' and an exponent are all accepted when the separator
    // matches.
    EXPECT_EQ(line(runInProcess({"--scale", " +6,477E2 "}).out, 0), "1\t36,4");
    // An empty value and a value that looks like an option are both taken as the scale's text.
    // They are therefore reported as bad numbers, not as a missing value or a help request.
    const Outcome empty = runInProcess({"--scale", ""});
    EXPECT_EQ(empty.err, "'' is not a valid floating point value.\n");
    const Outcome helpText = runInProcess({"--scale", "--help"});
    EXPECT_EQ(helpText.err, "'--help' is not a valid floating point value.\n");
}

// A calculation failure exits with ExitFailure, prints nothing on stdout, and prints only the
// message on stderr, with no usage.
TEST(Cli, CalculationFailuresPrintTheErrorBoxText) {
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"--coef", "0"}, "Floating point division by zero.\n"},
        {{"--scale", "1e39"}, "Floating point overflow.\n"},
        {{"--scale", "647.7"}, "'647.7' is not a valid floating point value.\n"},
        {{"--coef", "0,1", "--frets", "50"}, "Floating point overflow.\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = runInProcess(c.arguments);
        EXPECT_EQ(r.code, ExitFailure);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// A usage error exits with ExitUsage and prints nothing on stdout. It writes a reason line on
// stderr and then the usage, so the text before "usage:" is the reason alone.
TEST(Cli, UsageErrorsGiveAReasonAndTheUsage) {
    const struct {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{"--frets", "51"}, "grifograf-cli: --frets takes 2 to 50, not '51'\n"},
        {{"--frets", "1"}, "grifograf-cli: --frets takes 2 to 50, not '1'\n"},
        {{"--frets", "x"}, "grifograf-cli: --frets takes 2 to 50, not 'x'\n"},
        {{"--strings", "7"}, "grifograf-cli: --strings takes 4 to 6, not '7'\n"},
        {{"--scale"}, "grifograf-cli: --scale needs a value\n"},
        {{"--decimal", ",,"}, "grifograf-cli: --decimal takes one character, not ',,'\n"},
        {{"--decimal", ""}, "grifograf-cli: --decimal takes one character, not ''\n"},
        {{"--decimal", "\xc0\xae"},
         "grifograf-cli: --decimal takes one character, not '\xc0\xae'\n"},
        {{"--decimal", "\xed\xa0\x80"},
         "grifograf-cli: --decimal takes one character, not '\xed\xa0\x80'\n"},
        {{"--decimal", "\xf4\x90\x80\x80"},
         "grifograf-cli: --decimal takes one character, not '\xf4\x90\x80\x80'\n"},
        {{"--decimal", "\xe9"}, "grifograf-cli: --decimal takes one character, not '\xe9'\n"},
        {{"--decimal", "\xd9"}, "grifograf-cli: --decimal takes one character, not '\xd9'\n"},
        {{"--decimal", ".,"}, "grifograf-cli: --decimal takes one character, not '.,'\n"},
        {{"--edo"}, "grifograf-cli: --edo needs a value\n"},
        {{"--edo", "12", "--coef", "1,06"},
         "grifograf-cli: --edo and --coef both give the interval coefficient: give one\n"},
        {{"--coef", "1,06", "--edo=12/2"},
         "grifograf-cli: --edo and --coef both give the interval coefficient: give one\n"},
        {{"--edo", "x"},
         "grifograf-cli: --edo takes N or N/R (N equal steps of the ratio R), not 'x'\n"},
        {{"--edo", ""},
         "grifograf-cli: --edo takes N or N/R (N equal steps of the ratio R), not ''\n"},
        {{"--edo", "12/"},
         "grifograf-cli: --edo takes N or N/R (N equal steps of the ratio R), not '12/'\n"},
        {{"--edo", "/2"},
         "grifograf-cli: --edo takes N or N/R (N equal steps of the ratio R), not '/2'\n"},
        {{"--edo", "12/1.5"},
         "grifograf-cli: --edo '12/1.5': the ratio '1.5' is not a number written with the "
         "decimal separator ',' (the locale's, or give --decimal)\n"},
        {{"--edo", "12/1,5", "--decimal", "."},
         "grifograf-cli: --edo '12/1,5': the ratio '1,5' is not a number written with the "
         "decimal separator '.' (the locale's, or give --decimal)\n"},
        {{"--edo", "12/1.5.5"},
         "grifograf-cli: --edo takes N or N/R (N equal steps of the ratio R), not '12/1.5.5'\n"},
        {{"--edo", "12/3/2"},
         "grifograf-cli: --edo takes N or N/R (N equal steps of the ratio R), not '12/3/2'\n"},
        {{"--edo", "12,5"},
         "grifograf-cli: --edo takes N or N/R (N equal steps of the ratio R), not '12,5'\n"},
        {{"--edo", "0"},
         "grifograf-cli: --edo '0': The number of steps must be a whole number from 1 to 1000\n"},
        {{"--edo", "2147483647"},
         "grifograf-cli: --edo '2147483647': The number of steps must be a whole number from 1 "
         "to 1000\n"},
        {{"--edo", "2147483648"},
         "grifograf-cli: --edo '2147483648': The number of steps must be a whole number from 1 "
         "to 1000\n"},
        {{"--edo", "  +99999999999999999999/2"},
         "grifograf-cli: --edo '  +99999999999999999999/2': The number of steps must be a whole "
         "number from 1 to 1000\n"},
        {{"--edo", "-2147483649"},
         "grifograf-cli: --edo '-2147483649': The number of steps must be a whole number from 1 "
         "to 1000\n"},
        {{"--edo", "2147483648x"},
         "grifograf-cli: --edo takes N or N/R (N equal steps of the ratio R), not '2147483648x'\n"},
        {{"--edo", "1001/2"},
         "grifograf-cli: --edo '1001/2': The number of steps must be a whole number from 1 to "
         "1000\n"},
        {{"--edo", "12/1"},
         "grifograf-cli: --edo '12/1': The interval must be a ratio above 1 and at most 1000\n"},
        {{"--edo", "12/1000,5"},
         "grifograf-cli: --edo '12/1000,5': The interval must be a ratio above 1 and at most "
         "1000\n"},
        {{"--edo", "12/-2"},
         "grifograf-cli: --edo '12/-2': The interval must be a ratio above 1 and at most 1000\n"},
        {{"--edo", "1000/1,00001"},
         "grifograf-cli: --edo '1000/1,00001': The steps are too small to tell from 1 in single "
         "precision\n"},
        {{"--bogus"}, "grifograf-cli: unknown option '--bogus'\n"},
        {{"extra"}, "grifograf-cli: unknown option 'extra'\n"},
        {{"--json=x"}, "grifograf-cli: unknown option '--json=x'\n"},
        {{"--json="}, "grifograf-cli: unknown option '--json='\n"},
        {{"--help=x"}, "grifograf-cli: unknown option '--help=x'\n"},
        {{"--version=x"}, "grifograf-cli: unknown option '--version=x'\n"},
    };
    for (const auto& c : cases) {
        // Only the first argument is traced, so several cases share a label such as "--edo".
        SCOPED_TRACE(c.arguments[0]);
        const Outcome r = runInProcess(c.arguments);
        EXPECT_EQ(r.code, ExitUsage);
        EXPECT_EQ(r.out, "");
        // Cuts stderr at "usage:" so only the reason line is compared.
        EXPECT_EQ(r.err.substr(0, r.err.find("usage:")), c.reason);
        EXPECT_NE(r.err.find("usage: grifograf-cli"), std::string::npos);
    }
}

// A separator that a number's reading would take as part of the number, or
// skip, or that would break the table's lines.
TEST(Cli, DecimalSeparatorMustBeAbleToSeparateDecimals) {
    // Digits, signs, exponent letters, ASCII blanks and controls, and Unicode spaces are all
    // refused. Each of them would be read into the number or skipped, or would break the table
    // lines.
    for (const char* separator : {"0", "1", "9", "+", "-", "E", "e", " ", "\t", "\n", "\x7f",
                                  "\xc2\xa0", "\xe2\x80\xaf", "\xe3\x80\x80",
                                  // U+2000 and U+200A, the ends of the run of blanks
                                  "\xe2\x80\x80", "\xe2\x80\x8a"}) {
        const Outcome r = runInProcess({"--decimal", separator});
        EXPECT_EQ(r.code, ExitUsage) << separator;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find("usage:")),
                  "grifograf-cli: --decimal takes a character that can separate decimals, not '" +
                      std::string(separator) + "'\n");
    }
    // U+200B, just past the blanks, is no blank.
    for (const char* separator : {".", ",", "\xd9\xab", "/", "\xf0\x9f\x8e\xb8", "\xe2\x80\x8b"}) {
        EXPECT_EQ(line(runInProcess({"--decimal", separator, "--frets", "2"}).out, 1),
                  "2\t70" + std::string(separator) + "7")
            << separator;
    }
}

// --edo runs the calculation on the coefficient's text exactly as if it had
// been typed with --coef: the same table, the same JSON but for the cents.
TEST(Cli, EdoRunsAsTheCoefficientsTextTyped) {
    // Each --edo form is paired with the coefficient text, to seven decimals, that must give the
    // identical output. The forms cover both option orders, the "=" form, an explicit ratio of 2
    // and the Arabic separator. 1/1000 gives a coefficient of 1000 itself.
    const struct {
        std::vector<std::string> edo;
        std::vector<std::string> coef;
    } cases[] = {
        {{"--edo", "12"}, {"--coef", "1,0594631"}},
        {{"--edo", "12/2"}, {"--coef", "1,0594631"}},
        {{"--edo=12/2,0", "--frets", "50"}, {"--coef", "1,0594631", "--frets", "50"}},
        {{"--decimal", ".", "--edo", "12/2.0"}, {"--decimal", ".", "--coef", "1.0594631"}},
        {{"--edo", "12", "--decimal", "\xd9\xab"},
         {"--decimal", "\xd9\xab", "--coef",
          "1\xd9\xab"
          "0594631"}},
        {{"--edo", "13/3"}, {"--coef", "1,0881822"}},
        {{"--edo", "24"}, {"--coef", "1,0293022"}},
        {{"--edo", "5/1,5"}, {"--coef", "1,0844718"}},
        {{"--edo", "1/1000", "--frets", "2"}, {"--coef", "1000", "--frets", "2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edo[1]);
        const Outcome edo = runInProcess(c.edo);
        const Outcome coef = runInProcess(c.coef);
        EXPECT_EQ(edo.code, ExitOk);
        EXPECT_EQ(edo.err, "");
        EXPECT_EQ(edo.out, coef.out);
        // The output must also differ from the default run, whose coefficient is 1,05946. This
        // shows --edo really changed K.
        EXPECT_NE(edo.out, runInProcess({}).out);
    }
    // At one decimal, fret 21 still reads the same as the default table.
    EXPECT_EQ(line(runInProcess({"--edo", "12"}).out, 20), "21\t455,1");
}

// interval_coef is K as read, on every run; with --edo, edo_deviation_cents
// is how far the board's last fret lies from the exact temperament.
TEST(Cli, JsonGivesTheCoefficientAndTheTemperamentsDeviation) {
    // The expected cents come from largestDeviationCents(K, N, R, frets), with the default 21
    // frets in the 12 case.
    const struct {
        std::vector<std::string> arguments;
        float K;
        std::optional<double> cents;
    } cases[] = {
        {{"--coef", "1,05946"}, 1.05946f, std::nullopt},
        {{"--coef", "1,0594631"}, 1.0594631f, std::nullopt},
        {{"--edo", "12"}, 1.0594631f, largestDeviationCents(1.0594631f, 12, 2, 21)},
        {{"--edo", "13/3", "--frets", "50"},
         1.0881822f,
         largestDeviationCents(1.0881822f, 13, 3, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back("--json");
        const Outcome r = runInProcess(arguments);
        ASSERT_EQ(r.code, ExitOk);
        QJsonParseError error;
        const QJsonObject json =
            QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
        // The JSON number is a double. Narrowing it back to float must give K exactly.
        EXPECT_EQ(static_cast<float>(json["interval_coef"].toDouble()), c.K);
        // edo_deviation_cents appears only on --edo runs.
        EXPECT_EQ(json.contains("edo_deviation_cents"), c.cents.has_value());
        if (c.cents) {
            EXPECT_EQ(json["edo_deviation_cents"].toDouble(), *c.cents);
        }
    }
    // Two frets of the nearest float to 2^(1/12) lie 0.00016 cents sharp.
    const std::string out = runInProcess({"--edo", "12", "--json", "--frets", "2"}).out;
    // Compares the text up to last_fret_pos. This fixes the key order, with the cents between
    // interval_coef and picture_height, and the digits printed.
    EXPECT_EQ(out.substr(0, out.find(", \"last_fret_pos\"")),
              "{\"scale_length\": 647.7, \"interval_coef\": 1.0594631, "
              "\"edo_deviation_cents\": 0.00016010394932939467, \"picture_height\": 1097");
}

TEST(Cli, HelpAndVersion) {
    EXPECT_EQ(runInProcess({"--help"}).code, ExitOk);
    // rfind(prefix, 0) == 0 is a starts-with test. Help and version go to stdout with ExitOk.
    EXPECT_EQ(runInProcess({"--help"}).out.rfind("usage: grifograf-cli", 0), 0u);
    EXPECT_EQ(runInProcess({"--version"}).out.rfind("grifograf-cli ", 0), 0u);
    // The string and fan options in the usage and in the help below it.
    const std::string help = runInProcess({"--help"}).out;
    // The first blank line separates the synopsis from the option help. Each option must appear
    // bracketed before it and indented by two spaces after it.
    const size_t body = help.find("\n\n");
    for (const char* option : {"--nut-strings MM", "--saddle-strings MM", "--treble-scale TEXT",
                               "--perpendicular-fret N"}) {
        EXPECT_LT(help.find("[" + std::string(option) + "]"), body) << option;
        EXPECT_NE(help.find("\n  " + std::string(option), body), std::string::npos) << option;
    }
}

// The synopsis wraps before column 79 under its first option, taking on each
// line every option that fits; each option's help starts at its group's
// column, or under a head too long for it.
TEST(Cli, HelpKeepsItsColumns) {
    const std::string help = runInProcess({"--help"}).out;
    // 21 is the length of "usage: grifograf-cli ": 7 + 13 + 1. Continuation lines start there with
    // '['.
    const std::string indent(21, ' ');
    std::vector<std::string> synopsis;
    for (size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string l = help.substr(at, end - at);
        // The synopsis ends where the "--help" form of the usage begins, indented to line up under
        // "usage: ".
        if (l.rfind("       grifograf-cli --help", 0) == 0) {
            break;
        }
        synopsis.push_back(l);
    }
    ASSERT_GE(synopsis.size(), 2u);
    EXPECT_EQ(synopsis[0].substr(0, 36), "usage: grifograf-cli [--scale TEXT] ");
    for (size_t i = 0; i < synopsis.size(); ++i) {
        // No synopsis line may exceed 78 characters.
        EXPECT_LE(synopsis[i].size(), 78u) << synopsis[i];
        if (i > 0) {
            EXPECT_EQ(synopsis[i].substr(0, 22), indent + "[") << synopsis[i];
        }
        if (i + 1 < synopsis.size()) {
            const std::string next = synopsis[i + 1].substr(21);
            // The next line's first option runs up to its first ']'. Adding a space and that
            // option to the current line must pass 78, which proves the line was filled greedily.
            const std::string firstOption = next.substr(0, next.find(']') + 1);
            EXPECT_GT(synopsis[i].size() + 1 + firstOption.size(), 78u) << synopsis[i];
        }
    }
    // Each block pins a group's help column. Help starts at column 17 for "--frets N", at 19 for
    // "--nut-width MM" and at 23 for "--saddle-strings MM". "--perpendicular-fret N" is 24
    // characters with its indent, too long for column 23, so its help starts on the next line.
    for (const char* lines : {
             "\n  --frets N      number of frets, 2 to 50 (default 21)\n",
             "\n  --edo N[/R]    instead of --coef: the coefficient of N equal steps of the\n"
             "                 ratio R (default 2, the octave), N from 1 to 1000, R above 1\n",
             "\n  --csv FILE     the positions table (fret, from the nut, from the previous\n"
             "                 fret, to the saddle; on a fanned board each for the treble\n",
             "\n  --pdf FILE     pages to print at 100 %, each with a calibration ruler\n"
             "  --paper NAME   the PDF's paper: a4, letter, legal, a3, or fit for one page\n"
             "                 the size of the drawing (default a4)\n",
             "\n  --nut-width MM   board width at the nut (default 43)\n",
             "\n  --slot-width MM  slots of this width; 0 draws centre lines (default 0)\n",
             "\n  --saddle-strings MM  the same at the saddle (default 52, or less on a board\n"
             "                       too narrow for it)\n",
             "\n  --perpendicular-fret N\n"
             "                       the fret square to the centre line, 0 (the nut) to the\n"
             "                       number of frets (default 0)\n",
         }) {
        EXPECT_NE(help.find(lines), std::string::npos) << lines;
    }
}

// The installed program: exit codes, streams and the locale's separator.
Outcome runProgram(const std::vector<std::string>& arguments, const char* lang) {
    // GRIFOGRAF_CLI_PATH is a string literal joined at compile time. LC_ALL sets the locale the
    // program reads its separator from, and each argument is single-quoted for the shell.
    std::string command = "LC_ALL=" + std::string(lang) + " " GRIFOGRAF_CLI_PATH;
    for (const auto& a : arguments) {
        command += " '" + a + "'";
    }
    // stderr is discarded, so only stdout and the exit code are checked.
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // WEXITSTATUS pulls the program's exit code out of the status pclose returns.
    return {WEXITSTATUS(status), out, ""};
}

TEST(CliProgram, ReadsTheLocaleSeparatorAndExitCodes) {
    // Under ru_RU.UTF-8 the separator is ','; under C.UTF-8 it is '.'.
    EXPECT_EQ(line(runProgram({}, "ru_RU.UTF-8").out, 0), "1\t36,4");
    EXPECT_EQ(line(runProgram({}, "C.UTF-8").out, 0), "1\t36.4");
    const Outcome failed = runProgram({"--coef", "0"}, "ru_RU.UTF-8");
    EXPECT_EQ(failed.code, ExitFailure);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(runProgram({"--frets", "51"}, "C.UTF-8").code, ExitUsage);
    EXPECT_EQ(runProgram({"--edo", "0"}, "C.UTF-8").code, ExitUsage);
    // Each of these usage errors reaches the real exit status.
    EXPECT_EQ(runProgram({"--edo", "12", "--coef", "1"}, "C.UTF-8").code, ExitUsage);
}

// The installed program's JSON as another reader (Python's) takes it: the
// coefficient and the cents against Python's own arithmetic.
TEST(CliProgram, JsonOfATemperamentReadsBackInPython) {
    // Python rounds 3^(1/13) to single precision through struct, and the JSON coefficient must
    // equal it. It recomputes the deviation in cents over 24 frets, which must agree within 1e-12,
    // and reads the 24th fret's number.
    const std::string command =
        "LC_ALL=ru_RU.UTF-8 " GRIFOGRAF_CLI_PATH
        " --edo 13/3 --json --frets 24 | python3 -c '"
        "import json, math, struct, sys\n"
        "j = json.load(sys.stdin)\n"
        "single = lambda x: struct.unpack(\"f\", struct.pack(\"f\", x))[0]\n"
        "k = single(3 ** (1 / 13))\n"
        "cents = abs(24 * 1200 * math.log2(k / 3 ** (1 / 13)))\n"
        "print(single(j[\"interval_coef\"]) == k, abs(j[\"edo_deviation_cents\"] - cents) < 1e-12,"
        " j[\"frets\"][23][\"fret\"])'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 256> buffer{};
    // A single read of up to 256 bytes is enough for the one short line Python prints.
    const size_t n = fread(buffer.data(), 1, buffer.size(), pipe);
    // pclose returns the shell's status, which here is python3's, the last command in the
    // pipeline.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(std::string(buffer.data(), n), "True True 24\n");
}

}  // namespace
}  // namespace grifograf
