// The batch command's template files: the options that shape them, the
// refusals that write nothing, and the CSV against the calculation's floats.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "file_support.h"
#include "fret_table.h"
#include "qt_files.h"
#include "template_geometry.h"

namespace grifograf {
namespace {

using testing::folderEntries;
using testing::readFile;

class CliTemplate : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::ostringstream out;
    std::ostringstream err;
    int drawings = 0;  // how often the command asked for its application object

    std::string path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }
    std::vector<std::string> entries() const { return folderEntries(dir.path().toStdString()); }
    int run(const std::vector<std::string>& arguments, const std::string& separator = ",") {
        out.str("");
        err.str("");
        QtFileWriters files([this] { ++drawings; });
        return runCli(arguments, separator, out, err, &files);
    }
    // Every file the command can write, each named in the test's folder.
    std::vector<std::string> everyFile() const {
        return {"--html", path("t.html"), "--bmp", path("t.bmp"), "--csv", path("t.csv"),
                "--svg",  path("t.svg"),  "--dxf", path("t.dxf"), "--pdf", path("t.pdf")};
    }
};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CliTemplate, UsageErrorsGiveAReasonAndWriteNothing) {
    const struct {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{"--paper", "A4"}, "--paper takes a4, letter, legal, a3 or fit, not 'A4'"},
        {{"--paper", ""}, "--paper takes a4, letter, legal, a3 or fit, not ''"},
        {{"--paper=tabloid"}, "--paper takes a4, letter, legal, a3 or fit, not 'tabloid'"},
        {{"--units", "cm"}, "--units takes mm or in, not 'cm'"},
        {{"--units", "MM"}, "--units takes mm or in, not 'MM'"},
        {{"--nut-width", "abc"}, "--nut-width takes a number of millimetres, not 'abc'"},
        {{"--end-width", ""}, "--end-width takes a number of millimetres, not ''"},
        {{"--end-margin", "6mm"}, "--end-margin takes a number of millimetres, not '6mm'"},
        // Read with the separator in force: a comma here.
        {{"--slot-width", "0.5"}, "--slot-width takes a number of millimetres, not '0.5'"},
        // The separator in force is the one named, wherever --decimal stands.
        {{"--nut-width=42,5", "--decimal", "."},
         "--nut-width takes a number of millimetres, not '42,5'"},
        {{"--nut-width", "nan"}, "--nut-width takes a number of millimetres, not 'nan'"},
        // Beyond the range of any number the command reads.
        {{"--end-width", "1e99999"}, "--end-width takes a number of millimetres, not '1e99999'"},
        {{"--csv"}, "--csv needs a value"},
        {{"--pdf"}, "--pdf needs a value"},
        {{"--units"}, "--units needs a value"},
        {{"--slot-width"}, "--slot-width needs a value"},
        {{"--nut_width", "43"}, "unknown option '--nut_width'"},
        {{"--nut-strings", "abc"}, "--nut-strings takes a number of millimetres, not 'abc'"},
        {{"--nut-strings", "0x22"}, "--nut-strings takes a number of millimetres, not '0x22'"},
        {{"--saddle-strings", "52.5"},
         "--saddle-strings takes a number of millimetres, not '52.5'"},
        {{"--saddle-strings=nan"}, "--saddle-strings takes a number of millimetres, not 'nan'"},
        {{"--saddle-strings", "-inf"},
         "--saddle-strings takes a number of millimetres, not '-inf'"},
        {{"--nut-strings"}, "--nut-strings needs a value"},
        {{"--saddle-strings"}, "--saddle-strings needs a value"},
        {{"--treble-scale"}, "--treble-scale needs a value"},
        // Empty would be a square board: the option left out says so.
        {{"--treble-scale", ""},
         "--treble-scale takes the first string's scale length, not '': leave it out for a "
         "square board"},
        {{"--treble-scale="},
         "--treble-scale takes the first string's scale length, not '': leave it out for a "
         "square board"},
        {{"--perpendicular-fret"}, "--perpendicular-fret needs a value"},
        {{"--perpendicular-fret", "-1"}, "--perpendicular-fret takes 0 to 50, not '-1'"},
        {{"--perpendicular-fret", "51"}, "--perpendicular-fret takes 0 to 50, not '51'"},
        {{"--perpendicular-fret", "1e3"}, "--perpendicular-fret takes 0 to 50, not '1e3'"},
        {{"--perpendicular-fret", "8.5"}, "--perpendicular-fret takes 0 to 50, not '8.5'"},
        {{"--perpendicular-fret", "8,5"}, "--perpendicular-fret takes 0 to 50, not '8,5'"},
        {{"--perpendicular-fret", "0x8"}, "--perpendicular-fret takes 0 to 50, not '0x8'"},
        {{"--perpendicular-fret", ""}, "--perpendicular-fret takes 0 to 50, not ''"},
        {{"--perpendicular-fret=4294967304"},
         "--perpendicular-fret takes 0 to 50, not '4294967304'"},
        {{"--perpendicular_fret", "8"}, "unknown option '--perpendicular_fret'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        // The files first, so that the refusal comes after them.
        EXPECT_EQ(run(everyFile() + c.arguments), ExitUsage);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str().substr(0, err.str().find("usage:")),
                  "grifograf-cli: " + std::string(c.reason) + "\n");
        EXPECT_NE(err.str().find("usage: grifograf-cli"), std::string::npos);
        EXPECT_EQ(entries(), std::vector<std::string>{});
        EXPECT_EQ(drawings, 0);
    }
}

// A template that cannot be drawn is refused before any file, the page and
// the picture included, is written; the table is not printed either.
TEST_F(CliTemplate, GeometryThatCannotBeDrawnWritesNoFileAtAll) {
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"--nut-width", "0"}, "The nut width must be greater than 0 mm.\n"},
        {{"--nut-width", "-0"}, "The nut width must be greater than 0 mm.\n"},
        // A number beyond the double range is an infinite width.
        {{"--nut-width", "1e400"}, "The nut width must not be more than 10000 mm.\n"},
        {{"--end-margin", "10000,5"}, "The end margin must not be more than 10000 mm.\n"},
        {{"--end-width", "-1"}, "The width at the last fret must be greater than 0 mm.\n"},
        {{"--end-margin", "-0,5"}, "The end margin must not be below 0 mm.\n"},
        {{"--slot-width", "-0,1"}, "The slot width must not be below 0 mm.\n"},
        {{"--slot-width", "12"},
         "The slot width 12 mm is wider than the narrowest fret spacing, 11.450 mm.\n"},
        {{"--slot-width", "1", "--frets", "50", "--scale", "300"},
         "The slot width 1 mm is wider than the narrowest fret spacing, 0.993 mm.\n"},
        {{"--scale", "0", "--coef", "0"}, "The fret positions are not finite numbers.\n"},
        {{"--coef", "0,9"}, "The frets do not follow one another away from the nut.\n"},
        {{"--scale", "20000", "--frets", "2"}, "The template would be longer than 10000 mm.\n"},
        {{"--end-width", "0,01"}, "The board narrows to nothing before its end.\n"},
        {{"--nut-strings", "0"}, "The strings' spread at the nut must be greater than 0 mm.\n"},
        {{"--saddle-strings", "-0,5"},
         "The strings' spread at the saddle must be greater than 0 mm.\n"},
        {{"--saddle-strings", "1e400"},
         "The strings' spread at the saddle must not be more than 10000 mm.\n"},
        {{"--nut-strings", "43,5"},
         "The strings would leave the board: their spread is 43.5 mm at the nut and 52 mm at the "
         "saddle; narrow it or widen the board.\n"},
        {{"--saddle-strings", "70", "--nut-strings", "30"},
         "The strings would leave the board: their spread is 30 mm at the nut and 70 mm at the "
         "saddle; narrow it or widen the board.\n"},
        // The treble scale is read as --scale is: with the separator in force.
        {{"--treble-scale", "abc"},
         "The treble scale length: 'abc' is not a valid floating point value.\n"},
        {{"--treble-scale", "648.5"},
         "The treble scale length: '648.5' is not a valid floating point value.\n"},
        {{"--treble-scale", "0x288"},
         "The treble scale length: '0x288' is not a valid floating point value.\n"},
        {{"--treble-scale", "nan"},
         "The treble scale length: 'nan' is not a valid floating point value.\n"},
        {{"--treble-scale", " "},
         "The treble scale length: ' ' is not a valid floating point value.\n"},
        {{"--treble-scale", "1e39"}, "The treble scale length: Floating point overflow.\n"},
        {{"--treble-scale", "0"}, "The treble scale length must be greater than 0 mm.\n"},
        {{"--treble-scale", "1e-400"}, "The treble scale length must be greater than 0 mm.\n"},
        {{"--treble-scale", "-648"}, "The treble scale length must be greater than 0 mm.\n"},
        {{"--treble-scale", "20000"}, "The template would be longer than 10000 mm.\n"},
        {{"--treble-scale", "1e-30"},
         "Fret 1 would cross the nut at the board's edge: the two scales lie too far apart.\n"},
        {{"--treble-scale", "100"},
         "The strings would leave the board: their spread is 35 mm at the nut and 52 mm at the "
         "saddle; narrow it or widen the board.\n"},
        // The treble side's narrowest spacing counts as the bass side's does.
        {{"--treble-scale", "600", "--slot-width", "11"},
         "The slot width 11 mm is wider than the narrowest fret spacing, 10.607 mm.\n"},
        // Beyond the run's last fret, on a square board as on a fanned one.
        {{"--perpendicular-fret", "22"},
         "The perpendicular fret must be one of 0 (the nut) to 21, the last fret, not 22.\n"},
        {{"--perpendicular-fret=50", "--frets", "49", "--treble-scale", "600"},
         "The perpendicular fret must be one of 0 (the nut) to 49, the last fret, not 50.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        EXPECT_EQ(run(everyFile() + c.arguments), ExitFailure);
        EXPECT_EQ(err.str(), c.err);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(entries(), std::vector<std::string>{});
    }
    // Without a template file asked for, its settings play no part.
    EXPECT_EQ(run({"--nut-width", "0", "--frets", "2", "--treble-scale", "abc",
                   "--perpendicular-fret", "50", "--nut-strings", "0", "--html", path("t.html")}),
              ExitOk);
    EXPECT_EQ(out.str(), "1\t36,4\n2\t70,7\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"t.html"});
}

// The picture and the PDF pages are checked before the first file is written
// too: a refusal of either leaves every file, old or missing, as it was.
TEST_F(CliTemplate, RefusedPagesOrPictureLeaveEveryFileAsItWas) {
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {everyFile() + std::vector<std::string>{"--scale", "10000", "--nut-width", "3000",
                                                "--end-width", "3000"},
         "The template would need 749 pages, more than 200; no paper takes it: save it as SVG "
         "or DXF, or make the template smaller.\n"},
        {everyFile() + std::vector<std::string>{"--scale", "6000", "--paper", "fit"},
         "The template is too large for one page: 6061.0 mm, at most 5080.0 mm.\n"},
        // No template asked for: the picture alone is refused, after the
        // page's name but before it is written.
        {{"--html", path("t.html"), "--bmp", path("t.bmp"), "--scale", "-450"},
         "Cannot save an empty picture.\n"},
    };
    const std::vector<std::string> names{"t.bmp", "t.csv", "t.dxf", "t.html", "t.pdf", "t.svg"};
    for (const bool existing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.err);
            for (const std::string& name : names) {
                if (existing) {
                    testing::writeFile(path(name), "old " + name);
                } else {
                    unlink(path(name).c_str());
                }
            }
            EXPECT_EQ(run(c.arguments), ExitFailure);
            EXPECT_EQ(err.str(), c.err);
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(entries(), existing ? names : std::vector<std::string>{});
            for (const std::string& name : existing ? names : std::vector<std::string>{}) {
                EXPECT_EQ(readFile(path(name)), "old " + name);
            }
        }
    }
}

// Memory that runs out while a file is made is told as the picture tells it,
// exit 1, and the file is not replaced by a part of it.
TEST_F(CliTemplate, MemoryRunningOutIsOutOfSystemResources) {
    struct Exhausted : QtFileWriters {
        void saveTemplatePdf(const std::string&, const TemplateGeometry&) override {
            throw std::bad_alloc();
        }
    } files;
    testing::writeFile(path("t.pdf"), "old");
    EXPECT_EQ(runCli({"--pdf", path("t.pdf")}, ",", out, err, &files), ExitFailure);
    EXPECT_EQ(err.str(), "Out of system resources.\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(readFile(path("t.pdf")), "old");
}

// An output option given twice would write only one of its files: a usage
// error naming the option and both files, before anything runs.
TEST_F(CliTemplate, AnOutputGivenTwiceIsAUsageError) {
    for (const char* option : {"--html", "--bmp", "--csv", "--svg", "--dxf", "--pdf"}) {
        SCOPED_TRACE(option);
        const std::string first = path("a");
        const std::string second = path("b");
        EXPECT_EQ(run({option, first, "--frets", "3", std::string(option) + "=" + second}),
                  ExitUsage);
        EXPECT_EQ(err.str().substr(0, err.str().find("usage:")),
                  "grifograf-cli: " + std::string(option) + " is given twice ('" + first +
                      "' and '" + second + "'): give it once\n");
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(entries(), std::vector<std::string>{});
        EXPECT_EQ(drawings, 0);
    }
}

// Two outputs that name one file would replace it twice and lose the first:
// a usage error before anything runs, naming both options, for every pair of
// outputs and however the two names reach the file.
TEST_F(CliTemplate, TwoOutputsNamingOneFileAreAUsageError) {
    const std::vector<std::string> options{"--html", "--bmp", "--csv", "--svg", "--dxf", "--pdf"};
    mkdir(path("sub").c_str(), 0755);
    ASSERT_EQ(symlink("sub", path("link").c_str()), 0);
    ASSERT_EQ(symlink("same", path("to-same").c_str()), 0);
    const std::string here = dir.path().toStdString();
    for (const bool existing : {false, true}) {
        if (existing) {
            testing::writeFile(path("same"), "old");
            testing::writeFile(path("sub/f"), "old");
            ASSERT_EQ(link(path("same").c_str(), path("hard").c_str()), 0);
        }
        const std::pair<std::string, std::string> names[] = {
            {path("same"), path("same")},           {path("same"), here + "/./same"},
            {path("same"), here + "//sub/../same"}, {path("sub/f"), path("link/f")},
            {path("same"), path("to-same")},
        };
        for (const auto& [first, second] : names) {
            for (size_t a = 0; a < options.size(); ++a) {
                for (size_t b = a + 1; b < options.size(); ++b) {
                    SCOPED_TRACE(options[a] + " " + first + " " + options[b] + " " + second);
                    EXPECT_EQ(run({options[a], first, "--frets", "3", options[b], second}),
                              ExitUsage);
                    EXPECT_EQ(err.str().substr(0, err.str().find("usage:")),
                              "grifograf-cli: " + options[a] + " '" + first + "' and " +
                                  options[b] + " '" + second + "' name the same file\n");
                    EXPECT_EQ(out.str(), "");
                    EXPECT_EQ(drawings, 0);
                }
            }
        }
        // Two names of one existing file, whatever their text.
        if (existing) {
            EXPECT_EQ(run({"--csv", path("same"), "--svg", path("hard")}), ExitUsage);
            EXPECT_EQ(readFile(path("same")), "old");
            EXPECT_EQ(readFile(path("sub/f")), "old");
        }
    }
    // Streams written in place take any number of outputs; other names do not meet.
    EXPECT_EQ(run({"--csv", "/dev/null", "--svg", "/dev/null", "--frets", "2"}), ExitOk)
        << err.str();
    EXPECT_EQ(run({"--csv", path("same"), "--svg", path("sub/same")}), ExitOk) << err.str();
}

// Every CSV value comes from the single-precision positions the table is
// made of, written with "." whatever the separator; the table on stdout is
// what it is without the CSV.
TEST_F(CliTemplate, CsvHoldsTheTablesPositionsAndTheTableStaysAsItWas) {
    struct Recorder : FretTableTarget {
        std::vector<float> positions;
        void setRowCount(int32_t) override {}
        void setCell(int32_t, int32_t, const std::string&) override {}
        void fretComputed(int32_t, float, float position) override {
            positions.push_back(position);
        }
    };
    const struct {
        const char* scale;
        const char* coef;
        const char* frets;
        const char* units;
    } cases[] = {{"647,7", "1,05946", "21", "mm"},
                 {"300", "1,05946", "50", "mm"},
                 {"1100", "1,0594631", "2", "in"},
                 {"628,65", "1,0594631", "24", "in"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Recorder calculated;
        FretSpacing spacing{};
        const FretCalcResult result =
            CalcFretTable({c.scale, c.coef, c.frets, "6"}, ",", calculated, spacing);
        const bool inches = std::string(c.units) == "in";
        const auto text = [inches](double mm) {
            return inches ? fixedText(mm / 25.4, 4) : fixedText(mm, 3);
        };
        const std::string unit = inches ? "_in" : "_mm";
        std::string expected =
            "fret,from_nut" + unit + ",from_previous" + unit + ",to_saddle" + unit + "\r\n";
        double previous = 0;
        for (size_t i = 0; i < calculated.positions.size(); ++i) {
            const double at = calculated.positions[i];
            expected += std::to_string(i + 1) + "," + text(at) + "," + text(at - previous) + "," +
                        text(static_cast<double>(result.ScaleLength) - at) + "\r\n";
            previous = at;
        }
        const std::vector<std::string> inputs = {"--scale", c.scale,   "--coef",
                                                 c.coef,    "--frets", c.frets};
        ASSERT_EQ(run(inputs), ExitOk);
        const std::string table = out.str();
        for (const char* separator : {",", "."}) {
            std::vector<std::string> arguments =
                inputs + std::vector<std::string>{"--csv", path("frets.csv"), "--units", c.units};
            if (std::string(separator) == ".") {
                arguments = arguments + std::vector<std::string>{"--decimal", ","};
            }
            ASSERT_EQ(run(arguments, separator), ExitOk) << err.str();
            EXPECT_EQ(err.str(), "");
            EXPECT_EQ(out.str(), table);
            EXPECT_EQ(readFile(path("frets.csv")), expected);
        }
    }
    ASSERT_EQ(run({"--frets", "3", "--csv", path("three.csv")}), ExitOk);
    EXPECT_EQ(readFile(path("three.csv")),
              "fret,from_nut_mm,from_previous_mm,to_saddle_mm\r\n"
              "1,36.351,36.351,611.349\r\n"
              "2,70.662,34.311,577.038\r\n"
              "3,103.047,32.385,544.653\r\n");
    ASSERT_EQ(run({"--frets", "3", "--json", "--csv", path("three.csv")}), ExitOk);
    EXPECT_EQ(out.str().substr(0, 17), "{\"scale_length\": ");
}

// The template's settings reach the file: the widths typed with the
// separator in force, the paper and the units by name.
TEST_F(CliTemplate, SettingsAreReadWithTheSeparatorInForce) {
    ASSERT_EQ(run({"--frets", "12", "--slot-width", "0,6", "--csv", path("c.csv"), "--units", "in",
                   "--paper", "letter", "--nut-width", "42,5", "--end-width", "5,5E1",
                   "--end-margin", " 0 "}),
              ExitOk)
        << err.str();
    const std::string csv = readFile(path("c.csv"));
    EXPECT_EQ(csv.substr(0, csv.find('\r')), "fret,from_nut_in,from_previous_in,to_saddle_in");
    EXPECT_NE(csv.find("\r\n12,12.7496,0.7581,12.7504\r\n"), std::string::npos);
    // A slot as wide as 0.6 mm needs no more than the narrowest spacing.
    EXPECT_EQ(run({"--slot-width", "0.6", "--decimal", ".", "--csv", path("c.csv")}), ExitOk);
}

// The strings' and the fan's options reach the template as the settings a
// caller would give buildTemplate: the spreads read with the separator in
// force, the treble scale as typed (the template reads it with that
// separator), the last of a repeated option. The drawing is the one
// buildTemplate makes of the run's calculation with those settings.
TEST_F(CliTemplate, StringAndFanOptionsAreTheTemplatesSettings) {
    struct Recorder : QtFiles {
        std::vector<TemplateGeometry> saved;
        void layOutTemplatePdf(const TemplateGeometry&) override {}
        void saveTemplatePdf(const std::string&, const TemplateGeometry& geometry) override {
            saved.push_back(geometry);
        }
    };
    const struct {
        std::vector<std::string> arguments;
        const char* separator;
        std::optional<double> nutStrings;
        std::optional<double> saddleStrings;
        const char* trebleScale;
        int32_t perpendicularFret;
        float trebleM;  // the treble side's scale as the template took it
    } cases[] = {
        {{}, ",", std::nullopt, std::nullopt, "", 0, 647.7f},
        {{"--nut-strings", "34,5", "--saddle-strings=5,1E1"}, ",", 34.5, 51.0, "", 0, 647.7f},
        {{"--nut-strings=34.5", "--decimal", "."}, ",", 34.5, std::nullopt, "", 0, 647.7f},
        {{"--scale", "686", "--treble-scale", "648", "--perpendicular-fret", "8"},
         ",",
         std::nullopt,
         std::nullopt,
         "648",
         8,
         648.0f},
        {{"--treble-scale", " 648,5 ", "--perpendicular-fret", "3", "--perpendicular-fret=08"},
         ",",
         std::nullopt,
         std::nullopt,
         " 648,5 ",
         8,
         648.5f},
        // The separator named with --decimal, wherever it stands, as --scale's.
        {{"--treble-scale=648.5", "--scale", "686.25", "--decimal", "."},
         ",",
         std::nullopt,
         std::nullopt,
         "648.5",
         0,
         648.5f},
        {{"--treble-scale", "600", "--treble-scale", "700", "--perpendicular-fret", "21",
          "--nut-strings", "30", "--nut-strings", "36"},
         ",",
         36.0,
         std::nullopt,
         "700",
         21,
         700.0f},
        // A treble scale equal to M, however typed, is a square board.
        {{"--treble-scale", "6,477E2", "--perpendicular-fret", "12"},
         ",",
         std::nullopt,
         std::nullopt,
         "6,477E2",
         12,
         647.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments[0] + " " + c.arguments[1]);
        Recorder files;
        ASSERT_EQ(runCli(c.arguments + std::vector<std::string>{"--pdf", path("t.pdf")},
                         c.separator, out, err, &files),
                  ExitOk)
            << err.str();
        ASSERT_EQ(files.saved.size(), 1u);
        const TemplateGeometry& made = files.saved[0];
        const TemplateSettings& settings = made.settings;
        EXPECT_EQ(settings.nutStrings, c.nutStrings);
        EXPECT_EQ(settings.saddleStrings, c.saddleStrings);
        EXPECT_EQ(settings.trebleScale, c.trebleScale);
        EXPECT_EQ(settings.perpendicularFret, c.perpendicularFret);
        EXPECT_EQ(made.trebleScale, c.trebleM);
        EXPECT_EQ(made.fanned, made.trebleScale != made.scaleLength);

        // The same drawing from the calculation and the settings directly.
        const std::string separator =
            std::find(c.arguments.begin(), c.arguments.end(), "--decimal") == c.arguments.end()
                ? c.separator
                : ".";
        const auto given = [&](const std::string& option, const std::string& otherwise) {
            std::string value = otherwise;
            for (size_t i = 0; i + 1 < c.arguments.size(); ++i) {
                if (c.arguments[i] == option) {
                    value = c.arguments[i + 1];
                }
            }
            return value;
        };
        struct NoTable : FretTableTarget {
            void setRowCount(int32_t) override {}
            void setCell(int32_t, int32_t, const std::string&) override {}
        } table;
        const CalculationInputs inputs{given("--scale", defaultScaleLengthText(separator)),
                                       defaultIntervalCoefText(separator), "21", "6"};
        FretSpacing spacing{};
        const TemplateGeometry expected =
            buildTemplate(completedCalculation(CalcFretTable(inputs, separator, table, spacing),
                                               inputs, separator),
                          settings);
        ASSERT_EQ(made.frets.size(), expected.frets.size());
        for (size_t i = 0; i < made.frets.size(); ++i) {
            const Line& a = made.frets[i].line;
            const Line& b = expected.frets[i].line;
            EXPECT_TRUE(a.from.x == b.from.x && a.from.y == b.from.y && a.to.x == b.to.x &&
                        a.to.y == b.to.y)
                << "fret " << i + 1;
            EXPECT_EQ(made.frets[i].treblePosition, expected.frets[i].treblePosition);
        }
        EXPECT_EQ(made.titleLines, expected.titleLines);
        EXPECT_EQ(made.nutStrings, expected.nutStrings);
        EXPECT_EQ(made.saddleStrings, expected.saddleStrings);
    }
}

// The fanned board of the README: every file written, exit 0, the table on
// stdout the bass side's (--scale's), and the frets fanned about the 8th.
TEST_F(CliTemplate, TheFannedBoardOfTheReadmeWritesEveryFile) {
    ASSERT_EQ(run({"--scale", "686", "--treble-scale", "648", "--perpendicular-fret", "8",
                   "--strings", "6", "--svg", path("f.svg"), "--dxf", path("f.dxf"), "--pdf",
                   path("f.pdf"), "--csv", path("f.csv")}),
              ExitOk)
        << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string table = out.str();
    ASSERT_EQ(run({"--scale", "686"}), ExitOk);
    EXPECT_EQ(table, out.str());
    EXPECT_EQ(entries(), (std::vector<std::string>{"f.csv", "f.dxf", "f.pdf", "f.svg"}));
    EXPECT_EQ(readFile(path("f.pdf")).substr(0, 5), "%PDF-");
    // The SVG draws the board down the page: the 8th fret's ends on one y,
    // the 1st fret's treble end (x < 0) farther from the nut than its bass end.
    const std::string svg = readFile(path("f.svg"));
    const auto attribute = [&svg](const std::string& id, const std::string& name) {
        const size_t element = svg.find("id=\"" + id + "\"");
        const size_t at = svg.find(" " + name + "=\"", element);
        EXPECT_NE(element, std::string::npos) << id;
        return std::stod(svg.substr(at + name.size() + 3));
    };
    EXPECT_EQ(attribute("fret-8", "y1"), attribute("fret-8", "y2"));
    EXPECT_GT(attribute("fret-1", "y1"), attribute("fret-1", "y2"));
    EXPECT_LT(attribute("fret-21", "y1"), attribute("fret-21", "y2"));

    // The CSV's treble and bass columns are, text for text, the square
    // boards' of each side's scale alone.
    const auto rows = [](const std::string& csv) {
        std::vector<std::vector<std::string>> cells;
        std::istringstream lines(csv);
        for (std::string line; std::getline(lines, line, '\n');) {
            EXPECT_EQ(line.back(), '\r');
            line.pop_back();
            std::vector<std::string>& row = cells.emplace_back();
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, ',');) {
                row.push_back(field);
            }
        }
        return cells;
    };
    const auto fanned = rows(readFile(path("f.csv")));
    ASSERT_EQ(run({"--scale", "648", "--csv", path("treble.csv")}), ExitOk);
    ASSERT_EQ(run({"--scale", "686", "--csv", path("bass.csv")}), ExitOk);
    const auto treble = rows(readFile(path("treble.csv")));
    const auto bass = rows(readFile(path("bass.csv")));
    ASSERT_EQ(fanned.size(), 22u);
    ASSERT_EQ(treble.size(), 22u);
    ASSERT_EQ(bass.size(), 22u);
    EXPECT_EQ(fanned[0],
              (std::vector<std::string>{"fret", "from_nut_treble_mm", "from_nut_bass_mm",
                                        "from_previous_treble_mm", "from_previous_bass_mm",
                                        "to_saddle_treble_mm", "to_saddle_bass_mm"}));
    for (size_t r = 1; r < fanned.size(); ++r) {
        SCOPED_TRACE("fret " + std::to_string(r));
        ASSERT_EQ(fanned[r].size(), 7u);
        EXPECT_EQ(fanned[r][0], std::to_string(r));
        for (size_t column = 1; column <= 3; ++column) {
            EXPECT_EQ(fanned[r][2 * column - 1], treble[r][column]);
            EXPECT_EQ(fanned[r][2 * column], bass[r][column]);
        }
    }
}

// Only the PDF needs the application object: the picture's glyphs come from
// a table.
TEST_F(CliTemplate, OnlyThePdfAsksForTheApplicationObject) {
    const struct {
        std::vector<std::string> arguments;
        int drawings;
    } cases[] = {
        {{}, 0},
        {{"--csv", path("t.csv")}, 0},
        {{"--svg", path("t.svg")}, 0},
        {{"--dxf", path("t.dxf")}, 0},
        {{"--csv", path("t.csv"), "--svg", path("t.svg"), "--dxf", path("t.dxf")}, 0},
        {{"--pdf", path("t.pdf")}, 1},
        {{"--pdf", path("t.pdf"), "--bmp", path("t.bmp")}, 1},
        {{"--bmp", path("t.bmp")}, 0},
        {{"--html", path("t.html"), "--bmp", path("t.bmp"), "--csv", path("t.csv"), "--svg",
          path("t.svg"), "--dxf", path("t.dxf")},
         0},
    };
    for (const auto& c : cases) {
        drawings = 0;
        run(c.arguments + std::vector<std::string>{"--frets", "3"});
        EXPECT_EQ(drawings, c.drawings) << (c.arguments.empty() ? "" : c.arguments[0]);
    }
}

// All four files under exactly the names given, for each paper; nothing
// else is left in the folder.
TEST_F(CliTemplate, WritesAllFourFilesUnderTheNamesGiven) {
    for (const char* paper : {"fit", "a4", "letter", "legal", "a3"}) {
        SCOPED_TRACE(paper);
        ASSERT_EQ(run({"--csv", path("t.csv"), "--svg", path("t.svg"), "--dxf", path("t.dxf"),
                       "--pdf", path("t"), "--paper", paper}),
                  ExitOk)
            << err.str();
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(out.str().substr(0, 7), "1\t36,4\n");
        EXPECT_EQ(entries(), (std::vector<std::string>{"t", "t.csv", "t.dxf", "t.svg"}));
        EXPECT_EQ(readFile(path("t")).substr(0, 5), "%PDF-");
        EXPECT_NE(readFile(path("t.svg")).find("<svg"), std::string::npos);
        EXPECT_NE(readFile(path("t.dxf")).find("AC1015"), std::string::npos);
        EXPECT_EQ(readFile(path("t.csv")).substr(0, 10), "fret,from_");
    }
}

// Whatever stops a template file being made is the create error, as for
// the page and the picture; files named before it are written, none after.
TEST_F(CliTemplate, AFileThatCannotBeCreatedIsTheCreateError) {
    for (const char* option : {"--csv", "--svg", "--dxf", "--pdf"}) {
        SCOPED_TRACE(option);
        const std::string missing = path("no/such/folder");
        EXPECT_EQ(run({option, missing}), ExitFailure);
        EXPECT_EQ(err.str(), "Cannot create file " + missing + ".\n");
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(run({option, dir.path().toStdString()}), ExitFailure);
        EXPECT_EQ(err.str(), "Cannot create file " + dir.path().toStdString() + ".\n");
    }
    EXPECT_EQ(run({"--html", path("t.html"), "--csv", path("no/t.csv"), "--svg", path("t.svg")}),
              ExitFailure);
    EXPECT_EQ(entries(), std::vector<std::string>{"t.html"});
}

// A run with several files that fails in the middle names the file that
// failed and says which were saved before it and which not.
TEST_F(CliTemplate, AFailureAmongSeveralFilesSaysWhichWereSaved) {
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"--csv", path("a.csv"), "--svg", path("a.svg"), "--pdf", "/dev/full"},
         "Stream write error.\ngrifograf-cli: not saved: /dev/full\ngrifograf-cli: saved: " +
             path("a.csv") + ", " + path("a.svg") + "\n"},
        {{"--dxf", path("a.dxf"), "--html", "/dev/full", "--bmp", path("a.bmp")},
         "Stream write error.\ngrifograf-cli: not saved: /dev/full, " + path("a.bmp") + ", " +
             path("a.dxf") + "\n"},
        {{"--html", path("a.html"), "--svg", path("no/a.svg"), "--csv", path("a.csv")},
         "Cannot create file " + path("no/a.svg") +
             ".\ngrifograf-cli: not saved: " + path("no/a.svg") +
             "\ngrifograf-cli: saved: " + path("a.html") + ", " + path("a.csv") + "\n"},
        // One file alone is named by its failure, or is the only one.
        {{"--pdf", "/dev/full"}, "Stream write error.\n"},
        // A refusal before any file is no failure among them.
        {{"--csv", path("a.csv"), "--svg", "/dev/full", "--nut-width", "0"},
         "The nut width must be greater than 0 mm.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        EXPECT_EQ(run(c.arguments), ExitFailure);
        EXPECT_EQ(err.str(), c.err);
        EXPECT_EQ(out.str(), "");
        for (const std::string& name : entries()) {
            unlink(path(name).c_str());
        }
    }
}

}  // namespace
}  // namespace grifograf
