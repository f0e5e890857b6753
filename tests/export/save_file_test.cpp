#include "save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "exceptions.h"
#include "file_support.h"

namespace grifograf {
namespace {

using testing::failureOf;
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
