#include "save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>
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

struct stat statusOf(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(lstat(name.c_str(), &st), 0) << name;
    return st;
}

mode_t modeOf(const std::string& name) {
    return statusOf(name).st_mode;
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
    return {[grid, texts](const std::string& name) { saveTablePage(name, texts, *grid); },
            encodeTablePage(tablePageLines(texts, *grid))};
}

Writer pictureWriter() {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->setWidth(500);
    bitmap->setHeight(1097);
    bitmap->setPixel(10, 20, ColorBlack);
    return {[bitmap](const std::string& name) { savePictureFile(name, *bitmap); },
            encodeBitmapFile(*bitmap)};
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

// Names are bytes: one that is no valid UTF-8 names exactly the file written.
TEST_P(WriterTest, NameThatIsNoValidUtf8IsTheFileWritten) {
    const std::string name = path("t\xe9st.html");
    writeFile(name, oldContent);
    writer.save(name);
    EXPECT_TRUE(readFile(name) == writer.bytes);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"t\xe9st.html"});
}

// Every failure to open or create the file or its temporary file is the
// create error, whatever the system's reason.
TEST_P(WriterTest, EveryFailureToCreateIsTheCreateError) {
    writeFile(path("plain"), oldContent);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("loop-b", path("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", path("loop-b").c_str()), 0);
    ASSERT_EQ(symlink("self", path("self").c_str()), 0);
    const std::string names[] = {
        path(std::string(304, 'n')),              // ENAMETOOLONG, the last name
        folder() + std::string(4096, '/') + "x",  // ENAMETOOLONG, the whole path
        path("missing/frets"),                    // ENOENT
        path("folder"),                           // EISDIR
        path("loop-a"),                           // ELOOP, two links
        path("self"),                             // ELOOP, one link to itself
        path("loop-a/x"),                         // ELOOP in the folder
        path("plain/x"),                          // ENOTDIR
        path("frets/"),                           // a folder's name for a new file
    };
    for (const std::string& name : names) {
        EXPECT_EQ(failureOf([&] { writer.save(name); }), "Cannot create file " + name)
            << name.substr(0, 80);
    }
    EXPECT_EQ(readFile(path("plain")), oldContent);
    EXPECT_EQ(folderEntries(folder()),
              (std::vector<std::string>{"folder", "loop-a", "loop-b", "plain", "self"}));
}

INSTANTIATE_TEST_SUITE_P(BothWriters, WriterTest,
                         ::testing::Values(&tablePageWriter, &pictureWriter), [](const auto& info) {
                             return info.index == 0 ? "TablePage" : "Picture";
                         });

using SaveFileReplacingTest = TempFolder;

// A name of the longest length still leaves room for the temporary file's.
TEST_F(SaveFileReplacingTest, LongestNameIsWrittenWithEitherKindOfTemporaryFile) {
    const std::string name = path(std::string(255, 'n'));
    for (const bool namedOnly : {false, true}) {
        save_file_testing::setNamedTemporaryFilesOnly(namedOnly);
        saveFileReplacing(name, namedOnly ? "named" : "unnamed");
        save_file_testing::setNamedTemporaryFilesOnly(false);
        EXPECT_EQ(readFile(name), namedOnly ? "named" : "unnamed");
        EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{std::string(255, 'n')});
    }
}

TEST_F(SaveFileReplacingTest, PermissionsOfANewFileFollowTheUmaskAndAReplacedFileKeepsItsOwn) {
    const mode_t previous = umask(022);
    saveFileReplacing(path("new"), "abc");
    writeFile(path("old"), "old");
    ASSERT_EQ(chmod(path("old").c_str(), 0640), 0);
    saveFileReplacing(path("old"), "new");
    umask(previous);

    EXPECT_EQ(modeOf(path("new")) & 07777, 0644u);
    EXPECT_EQ(modeOf(path("old")) & 07777, 0640u);
    EXPECT_EQ(readFile(path("new")), "abc");
    EXPECT_EQ(readFile(path("old")), "new");
}

// Content made piece by piece: all pieces land in order, and a failure while
// making it keeps the old file and leaves no temporary file behind.
TEST_F(SaveFileReplacingTest, PiecesAreWrittenInOrderAndAFailureMidwayKeepsTheOldFile) {
    saveFileReplacing(path("f"), [](const ContentSink& sink) {
        for (const char* piece : {"ab", "", "cde", "f"}) {
            sink(piece);
        }
    });
    EXPECT_EQ(readFile(path("f")), "abcdef");

    const std::string message = failureOf([&] {
        saveFileReplacing(path("f"), [](const ContentSink& sink) {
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
    saveFileReplacing(path("f"), "");
    EXPECT_EQ(readFile(path("f")), "");
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"f"});
}

TEST_F(SaveFileReplacingTest, NamesThatAreNoFileToReplace) {
    ASSERT_EQ(mkdir(path("folder.html").c_str(), 0755), 0);
    const std::string names[] = {"", path("folder.html"), folder(), "/dev/loop-none/x"};
    for (const std::string& name : names) {
        EXPECT_EQ(failureOf([&] { saveFileReplacing(name, "x"); }), "Cannot create file " + name);
    }
    EXPECT_TRUE(S_ISDIR(modeOf(path("folder.html"))));
}

TEST_F(SaveFileReplacingTest, UnwritableFolder) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write into any folder";
    }
    ASSERT_EQ(chmod(folder().c_str(), 0555), 0);
    const std::string name = path("frets");
    EXPECT_EQ(failureOf([&] { saveFileReplacing(name, "x"); }), "Cannot create file " + name);
    chmod(folder().c_str(), 0755);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{});
}

// A link is followed: the file it leads to is replaced and the link stays.
TEST_F(SaveFileReplacingTest, ThroughASymbolicLink) {
    writeFile(path("target"), "old");
    ASSERT_EQ(symlink("target", path("link").c_str()), 0);
    saveFileReplacing(path("link"), "new");
    EXPECT_EQ(readFile(path("target")), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(path("link"))));

    ASSERT_EQ(chmod(path("target").c_str(), 0444), 0);
    EXPECT_EQ(failureOf([&] { saveFileReplacing(path("link"), "newer"); }),
              "Cannot create file " + path("link"));
    EXPECT_EQ(readFile(path("target")), "new");
}

// A device is written, never replaced by a file of that name.
TEST_F(SaveFileReplacingTest, CharacterDevicesAreWrittenInPlace) {
    saveFileReplacing("/dev/null", "page");
    EXPECT_EQ(failureOf([] { saveFileReplacing("/dev/full", "page"); }), "Stream write error");
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/full")));
}

TEST_F(SaveFileReplacingTest, FifoIsWrittenWhenReadAndRefusedWithoutAReader) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(failureOf([&] { saveFileReplacing(fifo, "page"); }), "Cannot create file " + fifo);

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    saveFileReplacing(fifo, "page");
    char buffer[16] = {};
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer), "page");
    close(reader);
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

}  // namespace
}  // namespace grifograf

namespace grifograf {
namespace {

using testing::failureOf;
using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

// A replaced file keeps its permission bits, setuid and setgid dropped.
TEST_F(SaveFileReplacingTest, ReplacedFileKeepsItsPermissionBits) {
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {
        {0200, 0200},  {0640, 0640},  {0604, 0604},  {0777, 0777},
        {04755, 0755}, {02770, 0770}, {06711, 0711}, {01644, 01644},
    };
    for (const bool namedOnly : {false, true}) {
        save_file_testing::setNamedTemporaryFilesOnly(namedOnly);
        for (const auto& c : cases) {
            writeFile(path("f"), "old");
            ASSERT_EQ(chmod(path("f").c_str(), c.before), 0);
            saveFileReplacing(path("f"), "new");
            EXPECT_EQ(modeOf(path("f")) & 07777, c.after) << std::oct << c.before;
            ASSERT_EQ(chmod(path("f").c_str(), 0600), 0);
            EXPECT_EQ(readFile(path("f")), "new");
        }
        save_file_testing::setNamedTemporaryFilesOnly(false);
    }
}

// Where the unnamed temporary file cannot be linked into its folder (no /proc
// mounted), its content goes into a named one beside the target, which
// replaces the old file whole, with the old file's permission bits.
TEST_F(SaveFileReplacingTest, WhenTheUnnamedFileCannotBeLinkedANamedOneTakesItsPlace) {
    save_file_testing::setLinkingFails(true);
    std::string content;
    for (int i = 0; i < 300000; ++i) {
        content += std::to_string(i) + ",";
    }
    const auto pieces = [&content](const ContentSink& sink) {
        for (size_t at = 0; at < content.size(); at += 100000) {
            sink(std::string_view(content).substr(at, 100000));
        }
    };
    writeFile(path("old"), "old");
    ASSERT_EQ(chmod(path("old").c_str(), 04750), 0);
    saveFileReplacing(path("old"), pieces);
    saveFileReplacing(path("new"), pieces);
    const mode_t mask = umask(0);
    umask(mask);
    save_file_testing::setLinkingFails(false);
    EXPECT_TRUE(readFile(path("old")) == content);
    EXPECT_TRUE(readFile(path("new")) == content);
    EXPECT_EQ(modeOf(path("old")) & 07777, 0750u);
    EXPECT_EQ(modeOf(path("new")) & 07777, 0666u & ~mask);
    EXPECT_EQ(folderEntries(folder()), (std::vector<std::string>{"new", "old"}));
}

// Root may give the new file the old one's owner and group; so it does.
TEST_F(SaveFileReplacingTest, ReplacedFileKeepsItsOwnerAndGroupAlsoThroughALink) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const uid_t nobody = 65534;
    const gid_t nogroup = 65534;
    writeFile(path("target"), "old");
    ASSERT_EQ(chown(path("target").c_str(), nobody, nogroup), 0);
    ASSERT_EQ(chmod(path("target").c_str(), 0664), 0);
    ASSERT_EQ(symlink("target", path("link").c_str()), 0);
    saveFileReplacing(path("link"), "new");
    const struct stat st = statusOf(path("target"));
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_gid, nogroup);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(readFile(path("target")), "new");
    EXPECT_TRUE(S_ISLNK(modeOf(path("link"))));
}

// /dev/stdout and its kin name an open file of this process: it is written
// through that descriptor, in place, never replaced. Output appended to a log
// stays appended.
TEST_F(SaveFileReplacingTest, OwnDescriptorsAreWrittenInPlace) {
    const std::string log = path("log");
    writeFile(log, "LOG\n");
    const ino_t inode = statusOf(log).st_ino;
    const int fd = open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 3);
    const std::string number = std::to_string(fd);
    const std::string names[] = {
        "/proc/self/fd/" + number,
        "/dev/fd/" + number,
        "/proc/" + std::to_string(getpid()) + "/fd/" + number,
        "/proc/thread-self/fd/" + number,
    };
    std::string expected = "LOG\n";
    for (const std::string& name : names) {
        saveFileReplacing(name, name + "\n");
        expected += name + "\n";
    }
    EXPECT_EQ(readFile(log), expected);
    EXPECT_EQ(statusOf(log).st_ino, inode);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"log"});
    close(fd);

    // A descriptor open for reading only is no file to write.
    const int readOnly = open(log.c_str(), O_RDONLY);
    const std::string name = "/proc/self/fd/" + std::to_string(readOnly);
    EXPECT_EQ(failureOf([&] { saveFileReplacing(name, "x"); }), "Cannot create file " + name);
    close(readOnly);
    EXPECT_EQ(readFile(log), expected);
}

// Stopping a save: a signal's handler asks for the stop, the save writes no
// further piece, removes its temporary file and leaves the old file as it
// was, with either kind of temporary file.
class StopTest : public TempFolder, public ::testing::WithParamInterface<bool> {
protected:
    struct sigaction previous {};
    void SetUp() override {
        save_file_testing::setNamedTemporaryFilesOnly(GetParam());
        struct sigaction action {};
        action.sa_handler = [](int signal) { requestSaveStop(signal); };
        sigemptyset(&action.sa_mask);
        ASSERT_EQ(sigaction(SIGTERM, &action, &previous), 0);
    }
    void TearDown() override {
        sigaction(SIGTERM, &previous, nullptr);
        save_file_testing::setNamedTemporaryFilesOnly(false);
        save_file_testing::setAfterWrite(nullptr);
        save_file_testing::clearStop();
    }
    // Four pieces of 1 MiB; a real SIGTERM arrives after the second.
    static void fourPieces(const ContentSink& sink) {
        const std::string piece(1 << 20, 'p');
        for (int i = 0; i < 4; ++i) {
            sink(piece);
        }
    }
};

TEST_P(StopTest, SignalMidSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
    writeFile(path("big.bmp"), "the old picture");
    std::vector<std::string> midway;
    save_file_testing::setAfterWrite([&](uint64_t written) {
        if (written == 2u << 20) {
            midway = folderEntries(folder());
            kill(getpid(), SIGTERM);
        }
    });
    int stopped = 0;
    try {
        saveFileReplacing(path("big.bmp"), &StopTest::fourPieces);
    } catch (const SaveStopped& e) {
        stopped = e.signal();
    }
    EXPECT_EQ(stopped, SIGTERM);
    EXPECT_EQ(saveStopSignal(), SIGTERM);
    // The named temporary file did exist while the save ran.
    EXPECT_EQ(midway.size(), GetParam() ? 2u : 1u);
    EXPECT_EQ(readFile(path("big.bmp")), "the old picture");
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"big.bmp"});

    // Once asked to stop, no save begins: nothing is created.
    EXPECT_EQ(failureOf([&] { saveFileReplacing(path("new.bmp"), "x"); }),
              "Saving stopped by signal " + std::to_string(SIGTERM));
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"big.bmp"});
}

TEST_P(StopTest, WithoutASignalTheSaveCompletesAndLeavesNoTemporaryFile) {
    saveFileReplacing(path("big.bmp"), &StopTest::fourPieces);
    EXPECT_EQ(readFile(path("big.bmp")), std::string(4 << 20, 'p'));
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"big.bmp"});
}

// A signal that ends the program, caught by no one but the signal policy,
// still ends it by that signal, and takes the named temporary file with it
// (where there is no /proc, or its unnamed file could not be linked): the
// folder holds the old file alone. A stop signal is no such end.
TEST_F(SaveFileReplacingTest, AFatalSignalMidSaveRemovesTheNamedTemporaryFile) {
    const struct {
        bool linkingFails;  // else: named from the start
        int signal;
    } cases[] = {
        {false, SIGQUIT}, {false, SIGPIPE}, {false, SIGUSR1},      {false, SIGUSR2},
        {false, SIGALRM}, {false, SIGABRT}, {false, SIGXCPU},      {false, SIGVTALRM},
        {false, SIGPROF}, {false, SIGIO},   {false, SIGRTMIN + 3}, {true, SIGQUIT},
        {true, SIGUSR1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.linkingFails ? ", copied" : ""));
        writeFile(path("big.bmp"), "the old picture");
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            save_file_testing::setNamedTemporaryFilesOnly(!c.linkingFails);
            save_file_testing::setLinkingFails(c.linkingFails);
            const SignalPolicy policy([](int signal) { requestSaveStop(signal); });
            save_file_testing::setAfterWrite([&](uint64_t written) {
                if (written == 2u << 20) {
                    raise(c.signal);
                }
            });
            try {
                saveFileReplacing(path("big.bmp"), [](const ContentSink& sink) {
                    const std::string piece(1 << 20, 'p');
                    for (int i = 0; i < 4; ++i) {
                        sink(piece);
                    }
                });
            } catch (...) {
                _exit(3);
            }
            _exit(2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_EQ(readFile(path("big.bmp")), "the old picture");
        EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"big.bmp"});
    }
}

// The policy leaves an ignored signal ignored and gives every signal its
// earlier handling back.
TEST_F(SaveFileReplacingTest, TheSignalPolicyKeepsIgnoredSignalsAndIsUndone) {
    const auto handlerOf = [](int signal) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        return now.sa_handler;
    };
    const auto onStop = [](int signal) { requestSaveStop(signal); };
    signal(SIGHUP, SIG_IGN);
    signal(SIGUSR2, SIG_IGN);
    {
        const SignalPolicy policy(onStop);
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        EXPECT_EQ(handlerOf(SIGUSR2), SIG_IGN);
        EXPECT_EQ(handlerOf(SIGXFSZ), SIG_IGN);
        EXPECT_EQ(handlerOf(SIGTERM), static_cast<void (*)(int)>(onStop));
        EXPECT_NE(handlerOf(SIGUSR1), SIG_DFL);
        EXPECT_NE(handlerOf(SIGUSR1), SIG_IGN);
    }
    EXPECT_EQ(handlerOf(SIGUSR1), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    signal(SIGHUP, SIG_DFL);
    signal(SIGUSR2, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(BothTemporaryFiles, StopTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

}  // namespace
}  // namespace grifograf
