#include "save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bitmap.h"
#include "bitmap_file.h"
#include "exceptions.h"
#include "file_support.h"
#include "fret_table.h"
#include "grid_cells.h"
#include "table_page.h"

namespace grifograf {
namespace {

using testing::failureOf;
using testing::failureWithFileSizeLimit;
using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

class TempFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string folder() const { return dir.path().toStdString(); }
    std::string path(const std::string& name) const { return folder() + "/" + name; }
};

mode_t modeOf(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(lstat(name.c_str(), &st), 0) << name;
    return st.st_mode;
}

// The two writers of the program, each with what it writes.
struct Writer {
    std::function<void(const std::string&)> save;
    std::string bytes;
};

Writer tablePageWriter() {
    auto grid = std::make_shared<GridCells>(2, 1);
    FretSpacing spacing{};
    CalcFretTable({"647,7", "1,05946", "21", "6"}, ",", *grid, spacing);
    const CalculationInputs texts{"647,7", "1,05946", "21", "6"};
    return {[grid, texts](const std::string& name) { SaveTablePage(name, texts, *grid); },
            EncodeTablePage(TablePageLines(texts, *grid))};
}

Writer pictureWriter() {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->setWidth(500);
    bitmap->setHeight(1097);
    bitmap->setPixel(10, 20, clBlack);
    return {[bitmap](const std::string& name) { SavePictureFile(name, *bitmap); },
            EncodeBitmapFile(*bitmap)};
}

class WriterTest : public TempFolder, public ::testing::WithParamInterface<Writer (*)()> {
protected:
    Writer writer = GetParam()();
    const std::string oldContent = "the file saved before";
};

TEST_P(WriterTest, ReplacesAnOldFile) {
    writeFile(path("frets"), oldContent);
    writer.save(path("frets"));
    EXPECT_EQ(readFile(path("frets")), writer.bytes);
    writer.save(path("frets"));
    EXPECT_EQ(readFile(path("frets")), writer.bytes);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"frets"});
}

TEST_P(WriterTest, MissingFolder) {
    const std::string name = path("missing/frets");
    EXPECT_EQ(failureOf([&] { writer.save(name); }), "Cannot create file " + name);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{});
}

// Refused also when the tests run as root, who could write the file anyway.
TEST_P(WriterTest, ReadOnlyFileIsLeftAsItWas) {
    const std::string name = path("frets");
    writeFile(name, oldContent);
    ASSERT_EQ(chmod(name.c_str(), 0444), 0);
    EXPECT_EQ(failureOf([&] { writer.save(name); }), "Cannot create file " + name);
    EXPECT_EQ(readFile(name), oldContent);
    EXPECT_EQ(modeOf(name) & 07777, 0444u);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"frets"});
}

TEST_P(WriterTest, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
    const std::string name = path("frets");
    writeFile(name, oldContent);
    ASSERT_GT(writer.bytes.size(), 512u);
    EXPECT_EQ(failureWithFileSizeLimit(512, [&] { writer.save(name); }), "Stream write error");
    EXPECT_EQ(readFile(name), oldContent);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"frets"});

    // A new file that does not fit leaves nothing behind either.
    EXPECT_EQ(failureWithFileSizeLimit(512, [&] { writer.save(path("new")); }),
              "Stream write error");
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"frets"});
}

INSTANTIATE_TEST_SUITE_P(BothWriters, WriterTest,
                         ::testing::Values(&tablePageWriter, &pictureWriter), [](const auto& info) {
                             return info.index == 0 ? "TablePage" : "Picture";
                         });

using SaveFileReplacingTest = TempFolder;

TEST_F(SaveFileReplacingTest, PermissionsOfANewFileFollowTheUmaskAndAReplacedFileKeepsItsOwn) {
    const mode_t previous = umask(022);
    SaveFileReplacing(path("new"), "abc");
    writeFile(path("old"), "old");
    ASSERT_EQ(chmod(path("old").c_str(), 0640), 0);
    SaveFileReplacing(path("old"), "new");
    umask(previous);

    EXPECT_EQ(modeOf(path("new")) & 07777, 0644u);
    EXPECT_EQ(modeOf(path("old")) & 07777, 0640u);
    EXPECT_EQ(readFile(path("new")), "abc");
    EXPECT_EQ(readFile(path("old")), "new");
}

// Content made piece by piece: all pieces land in order, and a failure while
// making it keeps the old file and leaves no temporary file behind.
TEST_F(SaveFileReplacingTest, PiecesAreWrittenInOrderAndAFailureMidwayKeepsTheOldFile) {
    SaveFileReplacing(path("f"), [](const ContentSink& sink) {
        for (const char* piece : {"ab", "", "cde", "f"}) {
            sink(piece);
        }
    });
    EXPECT_EQ(readFile(path("f")), "abcdef");

    const std::string message = failureOf([&] {
        SaveFileReplacing(path("f"), [](const ContentSink& sink) {
            sink("new start");
            throw EWriteError();
        });
    });
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(readFile(path("f")), "abcdef");
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"f"});
}

TEST_F(SaveFileReplacingTest, EmptyContentGivesAnEmptyFile) {
    writeFile(path("f"), "old");
    SaveFileReplacing(path("f"), "");
    EXPECT_EQ(readFile(path("f")), "");
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"f"});
}

TEST_F(SaveFileReplacingTest, NamesThatAreNoFileToReplace) {
    ASSERT_EQ(mkdir(path("folder.html").c_str(), 0755), 0);
    const std::string names[] = {"", path("folder.html"), folder(), "/dev/loop-none/x"};
    for (const std::string& name : names) {
        EXPECT_EQ(failureOf([&] { SaveFileReplacing(name, "x"); }), "Cannot create file " + name);
    }
    EXPECT_TRUE(S_ISDIR(modeOf(path("folder.html"))));
}

TEST_F(SaveFileReplacingTest, UnwritableFolder) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write into any folder";
    }
    ASSERT_EQ(chmod(folder().c_str(), 0555), 0);
    const std::string name = path("frets");
    EXPECT_EQ(failureOf([&] { SaveFileReplacing(name, "x"); }), "Cannot create file " + name);
    chmod(folder().c_str(), 0755);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{});
}

// A link is followed: the file it leads to is replaced and the link stays.
TEST_F(SaveFileReplacingTest, ThroughASymbolicLink) {
    writeFile(path("target"), "old");
    ASSERT_EQ(symlink("target", path("link").c_str()), 0);
    SaveFileReplacing(path("link"), "new");
    EXPECT_EQ(readFile(path("target")), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(path("link"))));

    ASSERT_EQ(chmod(path("target").c_str(), 0444), 0);
    EXPECT_EQ(failureOf([&] { SaveFileReplacing(path("link"), "newer"); }),
              "Cannot create file " + path("link"));
    EXPECT_EQ(readFile(path("target")), "new");
}

// A device is written, never replaced by a file of that name.
TEST_F(SaveFileReplacingTest, CharacterDevicesAreWrittenInPlace) {
    SaveFileReplacing("/dev/null", "page");
    EXPECT_EQ(failureOf([] { SaveFileReplacing("/dev/full", "page"); }), "Stream write error");
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/full")));
}

TEST_F(SaveFileReplacingTest, FifoIsWrittenWhenReadAndRefusedWithoutAReader) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(failureOf([&] { SaveFileReplacing(fifo, "page"); }), "Cannot create file " + fifo);

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    SaveFileReplacing(fifo, "page");
    char buffer[16] = {};
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "page");
    close(reader);
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

}  // namespace
}  // namespace grifograf
