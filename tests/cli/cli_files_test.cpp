/*
 * Checks the command's in-process entry, `runCli`, against the files it writes through
 * `QtFileWriters`. Each test starts in a fresh temporary folder. The fixture's `run` clears the
 * captured stdout and stderr before each call, so every check sees only that call's output. The
 * tests cover the HTML page and BMP picture byte by byte, refusals that leave no file or keep the
 * old one, file names taken as raw bytes, and that a run without writers (`nullptr`) either
 * matches one with them or is handed back untouched when a PDF is wanted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "file_support.h"
#include "qt_files.h"

namespace grifograf {
namespace {

using testing::folderEntries;
using testing::readFile;

// Reads four bytes at `offset` as a little-endian unsigned value: the loop starts at the highest
// byte, so bytes F4 01 00 00 give 0x000001F4 = 500. The caller must ensure `offset + 4` bytes
// exist.
uint32_t le32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

class CliFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path(const std::string& name) { return dir.path().toStdString() + "/" + name; }
    // A new `QtFileWriters` is built for every call, so no writer state carries from one run to
    // the next. The comma passed here is the separator seen in outputs like "36,4".
    int run(const std::vector<std::string>& arguments) {
        out.str("");
        err.str("");
        QtFileWriters files;
        return runCli(arguments, ",", out, err, &files);
    }
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(CliFiles, HtmlWritesTheDefaultPageUnderTheGivenName) {
    const std::string page = path("frets.html");
    ASSERT_EQ(run({"--html", page}), ExitOk);
    EXPECT_EQ(err.str(), "");
    const std::string bytes = readFile(page);
    size_t lines = 0;
    // Counts CRLF pairs; `i + 1 < size` keeps the two-byte compare inside the string, and an empty
    // file counts zero.
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        lines += bytes.compare(i, 2, "\r\n") == 0;
    }
    EXPECT_EQ(lines, 51u);
    // "Мензура = 647,7 мм" in Windows-1251.
    EXPECT_EQ(bytes.substr(7, 20), "\xCC\xE5\xED\xE7\xF3\xF0\xE0 = 647,7 \xEC\xEC\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "</table>\r\n");
    // The name is used exactly as given: no ".html" is appended to it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(page + ".html")));
    EXPECT_EQ(out.str().substr(0, 7), "1\t36,4\n");
}

TEST_F(CliFiles, BmpWritesTheDrawnPicture) {
    const std::string picture = path("neck");
    ASSERT_EQ(run({"--bmp", picture, "--strings", "4"}), ExitOk) << err.str();
    const std::string bytes = readFile(picture);
    // 500 × 1097 pixels at 4 bytes each is 2,194,000 bytes, plus the 54-byte BMP headers gives
    // 2,194,054.
    ASSERT_EQ(bytes.size(), 2194054u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Offsets 18 and 22 hold the width and height in the standard BMP info header.
    EXPECT_EQ(le32(bytes, 18), 500u);
    EXPECT_EQ(le32(bytes, 22), 1097u);

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(picture), "BMP"));
    // Each probe pairs a pixel with its expected opaque ARGB colour (white, C0C0C0 grey or black).
    // The message names the coordinates that differ.
    const struct {
        int x, y;
        QRgb color;
    } probes[] = {
        {0, 0, 0xFFFFFFFF},     {250, 360, 0xFFC0C0C0}, {250, 386, 0xFF000000},
        {212, 600, 0xFF000000}, {224, 600, 0xFFC0C0C0}, {200, 1000, 0xFF000000},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(image.pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    }
}

// The picture is defined in pixels: the program run with a font DPI or a
// scale factor in its environment saves the bytes it saves without them.
TEST_F(CliFiles, ThePictureIsTheSameUnderAnyFontDpiOrScaleFactor) {
    const std::string reference = path("reference.bmp");
    ASSERT_EQ(run({"--bmp", reference}), ExitOk) << err.str();
    const std::string expected = readFile(reference);
    ASSERT_EQ(expected.size(), 2194054u);
    // `env -u` first removes any inherited scaling variables, so each run sees only its one
    // setting. The empty setting is the baseline with all three removed.
    for (const char* setting : {"", "QT_FONT_DPI=200", "QT_SCALE_FACTOR=2"}) {
        SCOPED_TRACE(setting);
        const std::string picture = path("run.bmp");
        const std::string command =
            std::string("env -u QT_FONT_DPI -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS ") +
            setting + " " GRIFOGRAF_CLI_PATH " --bmp '" + picture + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string bytes = readFile(picture);
        EXPECT_EQ(bytes.size(), expected.size());
        // Compared as a bool, so a failure prints one line rather than two megabytes of bytes.
        EXPECT_TRUE(bytes == expected) << "the pictures differ";
    }
}

TEST_F(CliFiles, FailuresWriteNoFileAndNothingToStdout) {
    const std::string picture = path("p.bmp");
    const std::string page = path("t.html");
    // A zero coefficient fails before anything is written: neither the picture nor the page may
    // exist, and stdout stays empty.
    EXPECT_EQ(run({"--coef", "0", "--bmp", picture, "--html", page}), ExitFailure);
    EXPECT_EQ(err.str(), "Floating point division by zero.\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(picture)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(page)));

    const std::string missing = path("no/such/folder.bmp");
    EXPECT_EQ(run({"--bmp", missing}), ExitFailure);
    EXPECT_EQ(err.str(), "Cannot create file " + missing + ".\n");
    EXPECT_EQ(out.str(), "");
}

// A picture without pixels is refused, and a good file of that name kept.
TEST_F(CliFiles, PictureWithoutPixelsIsRefusedAndTheOldFileKept) {
    const std::string good = path("good.bmp");
    ASSERT_EQ(run({"--bmp", good}), ExitOk) << err.str();
    const std::string picture = readFile(good);
    ASSERT_EQ(picture.size(), 2194054u);
    // Each scale yields a picture with no pixels. It is refused both over an existing file and
    // under a new name.
    for (const char* scale : {"-450", "1e19", "-1e30"}) {
        EXPECT_EQ(run({"--scale", scale, "--bmp", good}), ExitFailure) << scale;
        EXPECT_EQ(err.str(), "Cannot save an empty picture.\n");
        EXPECT_EQ(out.str(), "");
        // The stderr of this second run is not checked; only the absence of `new.bmp` below is.
        EXPECT_EQ(run({"--scale", scale, "--bmp", path("new.bmp")}), ExitFailure) << scale;
    }
    EXPECT_TRUE(readFile(good) == picture);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("new.bmp"))));
}

// A file name is bytes, used exactly: one that is no valid UTF-8 too.
TEST_F(CliFiles, FileNamesAreTheBytesGiven) {
    // These names contain bytes that are not valid UTF-8; they must reach the file system
    // unchanged.
    const std::string page = path("t\xe9st.html");
    const std::string picture = path("\xff\xfe.bmp");
    // The page already exists with other content, so a pass also shows that it was replaced.
    std::ofstream(page) << "OLD";
    ASSERT_EQ(run({"--html", page, "--bmp", picture, "--frets", "3"}), ExitOk) << err.str();
    EXPECT_EQ(readFile(page).substr(0, 7), "<pre>\r\n");
    EXPECT_EQ(readFile(picture).size(), 2194054u);
    // The folder must hold exactly these two byte names, with no re-encoded copy.
    EXPECT_EQ(testing::folderEntries(dir.path().toStdString()),
              (std::vector<std::string>{"t\xe9st.html", "\xff\xfe.bmp"}));
}

// Whatever stops the file being made is the create error, never a write error.
TEST_F(CliFiles, EveryFailureToCreateTheFileIsTheCreateError) {
    // A name too long for one path component, a missing folder, and the temporary folder itself
    // each fail to open as a file.
    const std::string names[] = {path(std::string(304, 'x')), path("no/such/folder.bmp"),
                                 dir.path().toStdString()};
    for (const std::string& name : names) {
        for (const char* option : {"--bmp", "--html"}) {
            EXPECT_EQ(run({option, name}), ExitFailure);
            EXPECT_EQ(err.str(), "Cannot create file " + name + ".\n");
        }
    }
}

TEST_F(CliFiles, TooLargePictureIsOutOfResources) {
    // A scale of 1e6 makes the picture too large to allocate, but the table alone stays small.
    EXPECT_EQ(run({"--scale", "1e6", "--bmp", path("big.bmp")}), ExitFailure);
    EXPECT_EQ(err.str(), "Out of system resources.\n");
    // Without a picture wanted, the table alone is computed.
    EXPECT_EQ(run({"--scale", "1e6", "--frets", "2"}), ExitOk);
}

// Without the PDF's writer the command does alone every run without a PDF,
// exactly as with it; a run with one it gives back before it writes or
// saves anything.
TEST_F(CliFiles, WithoutQtARunIsDoneAloneOrHandedOverUntouched) {
    // `needsQt` is true only for runs that ask for `--pdf`. Those are the runs that must come back
    // as `ExitHandOver`.
    const struct {
        std::vector<std::string> arguments;
        bool needsQt;
    } cases[] = {
        {{}, false},
        {{"--json", "--frets", "3", "--decimal", "."}, false},
        {{"--csv", path("t.csv")}, false},
        {{"--csv", path("t.csv"), "--units", "in", "--json", "--slot-width", "0,5"}, false},
        {{"--help"}, false},
        {{"--version"}, false},
        {{"--help", "--bmp", path("t.bmp")}, false},
        {{"--frets", "99", "--bmp", path("t.bmp")}, false},
        {{"--pdf", path("t.pdf"), "--paper", "a5"}, false},
        {{"--scale", "abc"}, false},
        {{"--coef", "0", "--csv", path("t.csv")}, false},
        {{"--csv", path("missing/t.csv")}, false},
        {{"--nut-width", "0", "--csv", path("t.csv")}, false},
        {{"--html", path("t.html")}, false},
        {{"--bmp", path("t.bmp")}, false},
        {{"--svg", path("t.svg")}, false},
        {{"--dxf", path("t.dxf")}, false},
        {{"--csv", path("t.csv"), "--svg", path("t.svg"), "--dxf", path("t.dxf")}, false},
        {{"--bmp", path("missing/t.bmp")}, false},
        {{"--pdf", path("t.pdf")}, true},
        {{"--csv", path("t.csv"), "--pdf", path("t.pdf")}, true},
        {{"--scale", "abc", "--pdf", path("t.pdf")}, true},
        {{"--pdf", path("missing/t.pdf")}, true},
    };
    const std::string folder = dir.path().toStdString();
    for (const auto& c : cases) {
        std::string command;
        for (const std::string& argument : c.arguments) {
            command += argument + " ";
        }
        SCOPED_TRACE(command);
        std::ostringstream aloneOut;
        std::ostringstream aloneErr;
        // With no writers, `runCli` must either finish the run itself or hand it over.
        const int alone = runCli(c.arguments, ",", aloneOut, aloneErr, nullptr);
        std::vector<std::string> aloneBytes;
        // The bytes are read before the folder is emptied, so the run with writers starts from an
        // empty folder.
        for (const std::string& name : folderEntries(folder)) {
            aloneBytes.push_back(readFile(path(name)));
        }
        const std::vector<std::string> aloneFiles = folderEntries(folder);
        for (const std::string& name : aloneFiles) {
            std::remove(path(name).c_str());
        }
        // A hand-over must leave no output, no message and no file behind.
        if (c.needsQt) {
            EXPECT_EQ(alone, ExitHandOver);
            EXPECT_EQ(aloneOut.str(), "");
            EXPECT_EQ(aloneErr.str(), "");
            EXPECT_EQ(aloneFiles, std::vector<std::string>{});
            continue;
        }
        // The same arguments are run with writers, and their exit code, streams, file names and
        // bytes must match the run without them.
        EXPECT_EQ(alone, run(c.arguments));
        EXPECT_EQ(aloneOut.str(), out.str());
        EXPECT_EQ(aloneErr.str(), err.str());
        EXPECT_EQ(aloneFiles, folderEntries(folder));
        std::vector<std::string> bytes;
        for (const std::string& name : folderEntries(folder)) {
            bytes.push_back(readFile(path(name)));
        }
        EXPECT_TRUE(aloneBytes == bytes);
        // The folder is emptied again so the next case starts clean.
        for (const std::string& name : folderEntries(folder)) {
            std::remove(path(name).c_str());
        }
    }
}

}  // namespace
}  // namespace grifograf
