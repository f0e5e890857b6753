// The batch command as a process: its output checked to the last byte, the
// files it names written in place or replaced, the environment it inherits,
// and signals in the middle of a save.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli.h"
#include "file_support.h"
#include "qt_files.h"

namespace grifograf {
namespace {

using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

constexpr int Captured = -2;  // a pipe the test reads
constexpr int Closed = -1;    // no descriptor at all

struct Launch {
    std::vector<std::string> arguments;
    // "NAME=value" sets, a bare "NAME" unsets.
    std::vector<std::string> environment;
    int out = Captured;
    int err = Captured;
    rlim_t fileSizeLimit = RLIM_INFINITY;
    std::string program = GRIFOGRAF_CLI_PATH;
    // Blocked and sent before the program starts: pending when it does.
    int pendingSignal = 0;
    // Ignored when the program starts, as under nohup or in a background job.
    std::vector<int> ignoredSignals{};
    // SIGXFSZ as a shell leaves it (ending the program) rather than ignored.
    bool fileSizeSignalDefault = false;
    rlim_t addressSpaceLimit = RLIM_INFINITY;
    rlim_t openFileLimit = RLIM_INFINITY;
};

struct Ended {
    int status = 0;  // as waitpid gives it
    std::string out;
    std::string err;
    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status); }
};

Ended run(const Launch& launch) {
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        for (const std::string& setting : launch.environment) {
            const size_t equals = setting.find('=');
            if (equals == std::string::npos) {
                unsetenv(setting.c_str());
            } else {
                setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            }
        }
        signal(SIGXFSZ, launch.fileSizeSignalDefault ? SIG_DFL : SIG_IGN);
        for (const int ignored : launch.ignoredSignals) {
            signal(ignored, SIG_IGN);
        }
        const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        const rlimit space{launch.addressSpaceLimit, launch.addressSpaceLimit};
        setrlimit(RLIMIT_AS, &space);
        const auto place = [](int choice, int pipeEnd, int target) {
            if (choice == Captured) {
                dup2(pipeEnd, target);
            } else if (choice == Closed) {
                close(target);
            } else {
                dup2(choice, target);
            }
        };
        place(launch.out, outPipe[1], STDOUT_FILENO);
        place(launch.err, errPipe[1], STDERR_FILENO);
        for (const int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
            if (fd > STDERR_FILENO) {
                close(fd);
            }
        }
        if (launch.openFileLimit != RLIM_INFINITY) {
            // The limit counts from the standard three: a descriptor the test
            // inherited (ctest's) would take the program's first.
            close_range(STDERR_FILENO + 1, ~0U, 0);
            const rlimit files{launch.openFileLimit, launch.openFileLimit};
            setrlimit(RLIMIT_NOFILE, &files);
        }
        if (launch.pendingSignal != 0) {
            sigset_t pending;
            sigemptyset(&pending);
            sigaddset(&pending, launch.pendingSignal);
            sigprocmask(SIG_BLOCK, &pending, nullptr);
            raise(launch.pendingSignal);
        }
        std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
        for (const std::string& a : launch.arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(launch.program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    Ended ended;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* into[2] = {&ended.out, &ended.err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && fds[i].revents != 0) {
                char buffer[65536];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    into[i]->append(buffer, static_cast<size_t>(n));
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    waitpid(child, &ended.status, 0);
    return ended;
}

class CliProcess : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }
    std::string table = run({{"--frets", "3", "--decimal", ","}, {}}).out;

    int openFile(const std::string& name, int flags) {
        const int fd = open(name.c_str(), flags | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0) << name;
        return fd;
    }
};

// Every write to stdout is checked: a failed output is a message and exit 1.
TEST_F(CliProcess, FailedOutputIsReported) {
    ASSERT_EQ(table, "1\t36,4\n2\t70,7\n3\t103,0\n");
    const int full = openFile("/dev/full", O_WRONLY);
    const int file = openFile(path("out.json"), O_WRONLY | O_CREAT | O_TRUNC);
    const struct {
        const char* what;
        int out;
        rlim_t limit;
        const char* reason;
    } cases[] = {
        {"/dev/full", full, RLIM_INFINITY, "No space left on device"},
        {"a closed stdout", Closed, RLIM_INFINITY, "Bad file descriptor"},
        {"a full file system", file, 100, "File too large"},
    };
    for (const auto& c : cases) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--frets", "50"}, {"--frets", "50", "--json"}}) {
            const Ended ended = run({arguments, {}, c.out, Captured, c.limit});
            EXPECT_EQ(ended.exitCode(), 1) << c.what;
            EXPECT_EQ(ended.err,
                      std::string("grifograf-cli: cannot write the output: ") + c.reason + "\n")
                << c.what;
        }
    }
    // A run handed over to grifograf-cli-qt checks its output the same way.
    for (const auto& [what, out, reason] :
         {std::tuple{"/dev/full", full, "No space left on device"},
          std::tuple{"a closed stdout", Closed, "Bad file descriptor"}}) {
        const Ended ended = run({{"--frets", "50", "--svg", path("o.svg")}, {}, out});
        EXPECT_EQ(ended.exitCode(), 1) << what;
        EXPECT_EQ(ended.err,
                  std::string("grifograf-cli: cannot write the output: ") + reason + "\n")
            << what;
        EXPECT_EQ(readFile(path("o.svg")).substr(0, 5), "<?xml") << what;
    }
    close(full);
    close(file);
}

// /dev/stdout and /dev/stderr are the command's own outputs, written where
// they lead: a log they are appended to keeps its lines.
TEST_F(CliProcess, DeviceNamesOfTheOwnOutputsAreWrittenInPlace) {
    writeFile(path("log"), "LOG\n");
    const int log = openFile(path("log"), O_WRONLY | O_APPEND);
    const Ended picture =
        run({{"--frets", "3", "--decimal", ",", "--bmp", "/dev/stdout"}, {}, log});
    EXPECT_EQ(picture.exitCode(), 0) << picture.err;
    close(log);
    const std::string logged = readFile(path("log"));
    ASSERT_EQ(logged.size(), 4 + 2194054 + table.size());
    EXPECT_EQ(logged.substr(0, 6), "LOG\nBM");
    EXPECT_EQ(logged.substr(logged.size() - table.size()), table);

    writeFile(path("log2"), "LOG\n");
    const int log2 = openFile(path("log2"), O_WRONLY | O_APPEND);
    const Ended page = run({{"--frets", "3", "--html", "/dev/stderr"}, {}, Captured, log2});
    EXPECT_EQ(page.exitCode(), 0);
    close(log2);
    const std::string logged2 = readFile(path("log2"));
    EXPECT_EQ(logged2.substr(0, 11), "LOG\n<pre>\r\n");
    EXPECT_EQ(logged2.substr(logged2.size() - 10), "</table>\r\n");
    EXPECT_EQ(folderEntries(dir.path().toStdString()), (std::vector<std::string>{"log", "log2"}));
}

// The display platform the command inherits changes nothing: the table needs
// no application object, and the picture is always drawn offscreen.
TEST_F(CliProcess, InheritedDisplayPlatformChangesNothing) {
    ASSERT_EQ(run({{"--bmp", path("plain.bmp")}, {}}).exitCode(), 0);
    const std::string plain = readFile(path("plain.bmp"));
    ASSERT_EQ(plain.size(), 2194054u);
    const std::vector<std::string> environments[] = {
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"},
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=wayland"},
        {"DISPLAY=:99", "WAYLAND_DISPLAY=nowhere", "QT_QPA_PLATFORM=wayland;xcb"},
        {"QT_QPA_PLATFORM=minimal"},
        {"QT_QPA_PLATFORM=vnc"},
        {"QT_QPA_PLATFORM=nonesuch"},
        {"QT_QPA_PLATFORMTHEME=gtk3", "QT_QPA_PLATFORM=xcb", "DISPLAY"},
    };
    for (const auto& environment : environments) {
        const std::string name = environment.back();
        const Ended tableOnly = run({{"--frets", "3", "--decimal", ","}, environment});
        EXPECT_EQ(tableOnly.exitCode(), 0) << name << tableOnly.err;
        EXPECT_EQ(tableOnly.out, table) << name;
        const Ended drawn = run({{"--bmp", path("drawn.bmp")}, environment});
        EXPECT_EQ(drawn.exitCode(), 0) << name << drawn.err;
        EXPECT_EQ(drawn.err, "") << name;
        EXPECT_TRUE(readFile(path("drawn.bmp")) == plain) << name;
    }
}

// The fret numbers come from the program's own glyph table: no fonts at all,
// another fontconfig or any DPI setting draws the same picture.
TEST_F(CliProcess, FontsAndDpiOfTheSystemChangeNothingInThePicture) {
    ASSERT_EQ(run({{"--bmp", path("plain.bmp")}, {}}).exitCode(), 0);
    const std::string plain = readFile(path("plain.bmp"));
    ASSERT_EQ(plain.size(), 2194054u);
    {
        std::ofstream config(path("empty.conf"));
        config << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                  "<fontconfig></fontconfig>\n";
    }
    const std::vector<std::string> environments[] = {
        {"FONTCONFIG_FILE=" + path("empty.conf")},
        {"FONTCONFIG_FILE=" + path("nonesuch.conf"), "FONTCONFIG_PATH=" + path("")},
        {"QT_FONT_DPI=200"},
        {"QT_SCALE_FACTOR=2.5"},
        {"XDG_DATA_HOME=" + path(""), "HOME=" + path(""), "QT_FONT_DPI=72"},
    };
    for (const auto& environment : environments) {
        const std::string name = environment.front();
        const Ended drawn = run({{"--bmp", path("drawn.bmp")}, environment});
        EXPECT_EQ(drawn.exitCode(), 0) << name << drawn.err;
        EXPECT_TRUE(readFile(path("drawn.bmp")) == plain) << name;
    }
}

// Which libraries a run loads shows whether it made an application object:
// only that loads a platform plugin.
TEST_F(CliProcess, OnlyAPdfMakesAnApplicationObject) {
    const auto loadsPlatform = [](const std::vector<std::string>& arguments) {
        const Ended ended = run({arguments, {"LD_DEBUG=files"}});
        return ended.err.find("libqoffscreen.so") != std::string::npos;
    };
    EXPECT_FALSE(loadsPlatform({"--frets", "3"}));
    EXPECT_FALSE(loadsPlatform({"--json"}));
    EXPECT_FALSE(loadsPlatform({"--html", path("t.html")}));
    EXPECT_FALSE(loadsPlatform({"--csv", path("t.csv")}));
    EXPECT_FALSE(loadsPlatform({"--svg", path("t.svg")}));
    EXPECT_FALSE(loadsPlatform({"--dxf", path("t.dxf")}));
    EXPECT_FALSE(loadsPlatform({"--bmp", path("p.bmp")}));
    EXPECT_TRUE(loadsPlatform({"--pdf", path("t.pdf")}));
    for (const char* file : {"t.html", "t.csv", "p.bmp"}) {
        EXPECT_FALSE(readFile(path(file)).empty()) << file;
    }
}

// The four template files from one command, as a workshop runs it, whatever
// display the command inherits.
TEST_F(CliProcess, WritesTheFourTemplateFilesInOneRun) {
    for (const char* paper : {"fit", "a4"}) {
        for (const std::vector<std::string>& environment :
             {std::vector<std::string>{}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"}}) {
            const Ended ended =
                run({{"--csv", path("t.csv"), "--svg", path("t.svg"), "--dxf", path("t.dxf"),
                      "--pdf", path("t.pdf"), "--paper", paper, "--decimal", ","},
                     environment});
            EXPECT_EQ(ended.exitCode(), 0) << paper << ended.err;
            EXPECT_EQ(ended.err, "");
            EXPECT_EQ(ended.out.substr(0, 7), "1\t36,4\n");
            EXPECT_EQ(folderEntries(dir.path().toStdString()),
                      (std::vector<std::string>{"t.csv", "t.dxf", "t.pdf", "t.svg"}));
            EXPECT_EQ(readFile(path("t.pdf")).substr(0, 5), "%PDF-");
        }
    }
}

// A file name is bytes, whatever the locale says of the text.
TEST_F(CliProcess, FileNameBytesAreTheFileWrittenInAnyLocale) {
    const std::string name = path("t\xe9st.html");
    for (const char* locale : {"C", "C.UTF-8", "ru_RU.UTF-8", "ru_RU.CP1251", "POSIX"}) {
        writeFile(name, "OLD");
        const Ended ended =
            run({{"--html", name, "--decimal", ","}, {std::string("LC_ALL=") + locale}});
        EXPECT_EQ(ended.exitCode(), 0) << locale << ended.err;
        EXPECT_EQ(readFile(name).substr(0, 7), "<pre>\r\n") << locale;
        EXPECT_EQ(folderEntries(dir.path().toStdString()), std::vector<std::string>{"t\xe9st.html"})
            << locale;
    }
    const Ended refused = run({{"--html", path("missing/\xe9.html")}, {}});
    EXPECT_EQ(refused.err, "Cannot create file " + path("missing/\xe9.html") + ".\n");
}

// SIGINT, SIGTERM and SIGHUP in the middle of a save on a file system
// without unnamed temporary files: the temporary file goes, the old file
// stays, and the command ends with a message and 128 + the signal.
TEST_F(CliProcess, SignalMidSaveRemovesTheTemporaryFileAndKeepsTheOldOne) {
    const struct {
        int signal;
        const char* name;
    } stops[] = {{SIGTERM, "Terminated"}, {SIGINT, "Interrupt"}, {SIGHUP, "Hangup"}};
    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    for (const auto& s : stops) {
        for (const std::string& target : {std::string("big.bmp"), std::string("page.html")}) {
            writeFile(path(target), "the old file");
            const bool picture = target == "big.bmp";
            const Ended ended = run(
                {{picture ? "--bmp" : "--html", path(target), "--scale", "2000"},
                 {std::string("LD_PRELOAD=") + GRIFOGRAF_STOP_SHIM_PATH,
                  "GRIFOGRAF_SHIM_TEMPORARY=" + target + ".",
                  "GRIFOGRAF_SHIM_SIGNAL=" + std::to_string(s.signal),
                  picture ? "GRIFOGRAF_SHIM_SIGNAL_AFTER=300000" : "GRIFOGRAF_SHIM_SIGNAL_AFTER=1",
                  "ASAN_OPTIONS=" + asan + ":verify_asan_link_order=0"}});
            EXPECT_EQ(ended.exitCode(), 128 + s.signal) << s.name << " " << target;
            EXPECT_EQ(ended.err, "grifograf-cli: stopped by signal " + std::to_string(s.signal) +
                                     " (" + s.name + ") while saving " + path(target) +
                                     ", which is left as it was\n");
            EXPECT_EQ(ended.out, "");
            EXPECT_EQ(readFile(path(target)), "the old file");
            EXPECT_EQ(folderEntries(dir.path().toStdString()), std::vector<std::string>{target});
            unlink(path(target).c_str());
        }
    }
    // The same command without a signal saves the whole file, as it does
    // with unnamed temporary files.
    const Ended whole = run({{"--bmp", path("big.bmp"), "--scale", "2000"},
                             {std::string("LD_PRELOAD=") + GRIFOGRAF_STOP_SHIM_PATH,
                              "ASAN_OPTIONS=" + asan + ":verify_asan_link_order=0"}});
    EXPECT_EQ(whole.exitCode(), 0) << whole.err;
    ASSERT_EQ(run({{"--bmp", path("reference.bmp"), "--scale", "2000"}, {}}).exitCode(), 0);
    const std::string reference = readFile(path("reference.bmp"));
    EXPECT_GT(reference.size(), 300000u);
    EXPECT_TRUE(readFile(path("big.bmp")) == reference);
    EXPECT_EQ(folderEntries(dir.path().toStdString()),
              (std::vector<std::string>{"big.bmp", "reference.bmp"}));
}

// grifograf-cli maps no Qt library for the table, the JSON, the help, an
// error or any file but the PDF; the PDF, written through Qt, loads it, in
// grifograf-cli-qt.
TEST_F(CliProcess, OnlyThePdfLoadsQt) {
    const auto loadsQt = [](const std::vector<std::string>& arguments) {
        const Ended ended = run({arguments, {"LD_DEBUG=libs"}});
        EXPECT_NE(ended.exitCode(), 127);
        return ended.err.find("libQt6") != std::string::npos;
    };
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                      {"--json", "--frets", "50"},
                                                      {"--csv", path("t.csv")},
                                                      {"--html", path("t.html")},
                                                      {"--bmp", path("t.bmp")},
                                                      {"--svg", path("t.svg")},
                                                      {"--dxf", path("t.dxf")},
                                                      {"--help"},
                                                      {"--version"},
                                                      {"--frets", "99", "--bmp", path("t.bmp")},
                                                      {"--scale", "abc", "--csv", path("t.csv")}}) {
        EXPECT_FALSE(loadsQt(arguments)) << (arguments.empty() ? "" : arguments[0]);
    }
    EXPECT_TRUE(loadsQt({"--pdf", path("t.pdf")}));
    EXPECT_TRUE(loadsQt({"--csv", path("t.csv"), "--pdf", path("t.pdf")}));
}

// grifograf-cli hands a run over with its arguments, descriptors and
// environment: what it prints, saves and exits with is what grifograf-cli-qt
// gives started alone.
TEST_F(CliProcess, AHandedOverRunIsTheQtProgramsOwn) {
    const std::vector<std::string> runs[] = {
        {"--frets", "3", "--html", "page.html", "--csv", "t.csv", "--decimal", "."},
        {"--svg", "t.svg", "--dxf", "t.dxf", "--json", "--units", "in"},
        {"--bmp", "p.bmp", "--frets", "2", "--strings", "4"},
        {"--scale", "abc", "--bmp", "p.bmp"},
        {"--dxf", "missing/t.dxf"},
        {"--svg", "t.svg", "--nut-width", "0"},
        {"--pdf", "t.pdf", "--frets", "2", "--paper", "a4"},
        {"--svg", "t.svg", "--dxf", "t.dxf", "--scale", "686", "--treble-scale", "648",
         "--perpendicular-fret", "8", "--nut-strings", "34,5", "--saddle-strings", "50"},
        {"--svg", "t.svg", "--treble-scale", "648,5", "--perpendicular-fret", "22"},
        {"--dxf", "t.dxf", "--treble-scale", "abc"},
        {"--pdf", "t.pdf", "--treble-scale", ""},
    };
    for (const std::vector<std::string>& names : runs) {
        SCOPED_TRACE(names[0] + " " + names[1]);
        std::vector<std::string> arguments;
        for (const std::string& name : names) {
            arguments.push_back(name.find('.') != std::string::npos && name != "." ? path(name)
                                                                                   : name);
        }
        const std::vector<std::string> environment{"LC_ALL=ru_RU.UTF-8"};
        const Ended handedOver = run({arguments, environment});
        std::vector<std::string> saved;
        for (const std::string& name : folderEntries(dir.path().toStdString())) {
            saved.push_back(name + ":" + readFile(path(name)).substr(0, 4096));
            unlink(path(name).c_str());
        }
        Launch alone{arguments, environment};
        alone.program = GRIFOGRAF_CLI_QT_PATH;
        const Ended direct = run(alone);
        EXPECT_EQ(handedOver.status, direct.status);
        EXPECT_EQ(handedOver.out, direct.out);
        EXPECT_EQ(handedOver.err, direct.err);
        std::vector<std::string> savedAlone;
        for (const std::string& name : folderEntries(dir.path().toStdString())) {
            savedAlone.push_back(name + ":" + readFile(path(name)).substr(0, 4096));
            unlink(path(name).c_str());
        }
        // A PDF records the time it was made; its first 4 KiB are compared
        // without it.
        for (std::vector<std::string>* files : {&saved, &savedAlone}) {
            for (std::string& file : *files) {
                if (const size_t date = file.find("/CreationDate"); date != std::string::npos) {
                    file.resize(date);
                }
            }
        }
        EXPECT_EQ(saved, savedAlone);
        EXPECT_EQ(saved.empty(), handedOver.exitCode() != 0);
    }
}

// The string and fan options go over with the run: the handed-over SVG and
// DXF are the ones the command writes in one process, and not a square board's.
TEST_F(CliProcess, AHandedOverRunKeepsTheFanAndTheStrings) {
    const std::vector<std::string> fan{"--scale",
                                       "686",
                                       "--treble-scale",
                                       "648,5",
                                       "--perpendicular-fret",
                                       "8",
                                       "--nut-strings",
                                       "34,5",
                                       "--saddle-strings",
                                       "5E1",
                                       "--decimal",
                                       ","};
    const auto files = [this](const std::string& stem) {
        return std::vector<std::string>{"--svg", path(stem + ".svg"), "--dxf", path(stem + ".dxf")};
    };
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Ended handedOver = run({with(fan, files("over")), {}});
    ASSERT_EQ(handedOver.exitCode(), 0) << handedOver.err;
    std::ostringstream out;
    std::ostringstream err;
    QtFileWriters writers;
    ASSERT_EQ(runCli(with(fan, files("here")), ".", out, err, &writers), ExitOk) << err.str();
    EXPECT_EQ(handedOver.out, out.str());
    ASSERT_EQ(run({with({"--scale", "686"}, files("square")), {}}).exitCode(), 0);
    for (const char* suffix : {".svg", ".dxf"}) {
        SCOPED_TRACE(suffix);
        const std::string over = readFile(path(std::string("over") + suffix));
        EXPECT_TRUE(over == readFile(path(std::string("here") + suffix)));
        EXPECT_FALSE(over == readFile(path(std::string("square") + suffix)));
    }
}

// Without grifograf-cli-qt where it belongs, the table and every file but
// the PDF are still written, and a run that wants the PDF fails with a message.
TEST_F(CliProcess, AMissingQtProgramIsReported) {
    mkdir(path("bin").c_str(), 0755);
    const std::string copy = path("bin/grifograf-cli");
    writeFile(copy, readFile(GRIFOGRAF_CLI_PATH));
    chmod(copy.c_str(), 0755);
    Launch table{{"--frets", "3", "--decimal", ","}, {}};
    table.program = copy;
    EXPECT_EQ(run(table).out, "1\t36,4\n2\t70,7\n3\t103,0\n");
    Launch files{{"--html", path("t.html"), "--bmp", path("t.bmp"), "--svg", path("t.svg"), "--dxf",
                  path("t.dxf")},
                 {}};
    files.program = copy;
    EXPECT_EQ(run(files).exitCode(), 0);
    EXPECT_EQ(folderEntries(dir.path().toStdString()),
              (std::vector<std::string>{"bin", "t.bmp", "t.dxf", "t.html", "t.svg"}));
    for (const char* name : {"t.bmp", "t.dxf", "t.html", "t.svg"}) {
        unlink(path(name).c_str());
    }
    Launch page{{"--pdf", path("t.pdf")}, {}};
    page.program = copy;
    const Ended ended = run(page);
    EXPECT_EQ(ended.exitCode(), 1);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err.rfind("grifograf-cli: cannot run " + path("bin/"), 0), 0u) << ended.err;
    EXPECT_NE(ended.err.find("grifograf-cli-qt: No such file or directory\n"), std::string::npos)
        << ended.err;
    EXPECT_EQ(folderEntries(dir.path().toStdString()), std::vector<std::string>{"bin"});
}

// Without /proc (a minimal container, a chroot) grifograf-cli hands a PDF
// over to the grifograf-cli-qt beside it, however it was started: by an
// absolute path, by one relative to the current folder, or through PATH. It
// never runs a program found from the current folder alone.
TEST_F(CliProcess, WithoutProcThePdfGoesToTheProgramBesideIt) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's runtime cannot start without /proc";
#endif
    mkdir(path("libexec").c_str(), 0755);
    mkdir(path("libexec/grifograf").c_str(), 0755);
    mkdir(path("here").c_str(), 0755);
    const std::string impostor = path("libexec/grifograf/grifograf-cli-qt");
    writeFile(impostor, "#!/bin/sh\ntouch " + path("ran") + "\n");
    chmod(impostor.c_str(), 0755);
    const std::string program = GRIFOGRAF_CLI_PATH;
    const std::string folder = program.substr(0, program.rfind('/'));
    const std::string name = program.substr(program.rfind('/') + 1);
    const std::string pdf = " --pdf " + path("t.pdf") + " --frets 3 --decimal ,";
    const std::string starts[] = {
        "cd " + path("here") + " && exec " + program + pdf,
        "cd " + folder + " && exec ./" + name + pdf,
        "cd " + path("here") + " && PATH=" + folder + ":/usr/bin:/bin exec " + name + pdf,
    };
    for (const std::string& start : starts) {
        SCOPED_TRACE(start);
        Launch launch{{"-m", "sh", "-c", "umount -l /proc || exit 77; " + start}, {}};
        launch.program = "/usr/bin/unshare";
        const Ended ended = run(launch);
        if (ended.exitCode() == 77 || ended.err.find("unshare:") != std::string::npos) {
            GTEST_SKIP() << "no mount namespace of its own here: " << ended.err;
        }
        EXPECT_EQ(ended.exitCode(), 0) << ended.err;
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(ended.out, "1\t36,4\n2\t70,7\n3\t103,0\n");
        EXPECT_EQ(readFile(path("t.pdf")).substr(0, 5), "%PDF-");
        EXPECT_EQ(folderEntries(dir.path().toStdString()),
                  (std::vector<std::string>{"here", "libexec", "t.pdf"}));
        unlink(path("t.pdf").c_str());
    }
}

// Where not even the path it was run by leads back to grifograf-cli (run
// from a descriptor, without /proc), the PDF goes to the installed
// grifograf-cli-qt, never to one found from the current folder.
TEST_F(CliProcess, AnUnknownOwnPlaceHandsThePdfToTheInstalledProgram) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's runtime cannot start without /proc";
#endif
    if (access(GRIFOGRAF_INSTALLED_QT_PATH, F_OK) == 0) {
        GTEST_SKIP() << "grifograf-cli-qt is installed here: " GRIFOGRAF_INSTALLED_QT_PATH;
    }
    mkdir(path("libexec").c_str(), 0755);
    mkdir(path("libexec/grifograf").c_str(), 0755);
    mkdir(path("here").c_str(), 0755);
    const std::string impostor = path("libexec/grifograf/grifograf-cli-qt");
    writeFile(impostor, "#!/bin/sh\ntouch " + path("ran") + "\n");
    chmod(impostor.c_str(), 0755);
    // fexecve: the kernel is given "/dev/fd/N", which leads nowhere without /proc.
    const std::string fromDescriptor = "import os; fd = os.open('" GRIFOGRAF_CLI_PATH
                                       "', os.O_RDONLY); "
                                       "os.execve(fd, ['grifograf-cli', '--pdf', '" +
                                       path("t.pdf") + "'], os.environ)";
    Launch launch{{"-m", "sh", "-c",
                   "umount -l /proc || exit 77; cd " + path("here") + " && exec python3 -c \"" +
                       fromDescriptor + "\""},
                  {}};
    launch.program = "/usr/bin/unshare";
    const Ended ended = run(launch);
    if (ended.exitCode() == 77 || ended.err.find("unshare:") != std::string::npos) {
        GTEST_SKIP() << "no mount namespace of its own here: " << ended.err;
    }
    EXPECT_EQ(ended.exitCode(), 1);
    EXPECT_EQ(ended.err, "grifograf-cli: cannot run " GRIFOGRAF_INSTALLED_QT_PATH
                         ": No such file or directory\n");
    EXPECT_EQ(folderEntries(dir.path().toStdString()),
              (std::vector<std::string>{"here", "libexec"}));
}

// A stop while the output waits on a full pipe that nobody reads: the
// blocked write returns, and the command ends as stopped, in both programs.
TEST_F(CliProcess, AStopWhileTheOutputWaitsOnAFullPipeEndsTheRun) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--frets", "3"}, {"--frets", "3", "--svg", path("t.svg")}}) {
        SCOPED_TRACE(arguments.back());
        int out[2];
        int err[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
        // Filled to the brim before the command starts, so its first write waits.
        fcntl(out[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(out[1], block.data(), block.size()) > 0) {
        }
        while (write(out[1], block.data(), 1) > 0) {
        }
        fcntl(out[1], F_SETFL, 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(GRIFOGRAF_CLI_PATH)};
            for (const std::string& a : arguments) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            execv(GRIFOGRAF_CLI_PATH, argv.data());
            _exit(127);
        }
        close(err[1]);
        // Waiting in write(2): the system call's number, 1 on x86-64, heads
        // /proc/PID/syscall; where that cannot be read, the process sleeps.
        const std::string proc = "/proc/" + std::to_string(child);
        const auto waitingInWrite = [&] {
            const std::string call = readFile(proc + "/syscall");
            if (!call.empty()) {
                return call.rfind("1 ", 0) == 0;
            }
            const std::string stat = readFile(proc + "/stat");
            const size_t state = stat.rfind(')');
            return state != std::string::npos && stat.compare(state, 3, ") S") == 0;
        };
        bool waiting = false;
        for (int i = 0; i < 1000 && !waiting; ++i) {
            waiting = waitingInWrite();
            if (!waiting) {
                usleep(10000);
            }
        }
        EXPECT_TRUE(waiting) << readFile(proc + "/stat");
        kill(child, SIGTERM);
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 1000 && ended == 0; ++i) {
            ended = waitpid(child, &status, WNOHANG);
            if (ended == 0) {
                usleep(10000);
            }
        }
        if (ended == 0) {
            ADD_FAILURE() << "the stop did not end the blocked write";
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
        std::string message(256, '\0');
        const ssize_t got = read(err[0], message.data(), message.size());
        message.resize(static_cast<size_t>(std::max<ssize_t>(got, 0)));
        EXPECT_EQ(message, "grifograf-cli: stopped by signal 15 (Terminated)\n");
        for (const int fd : {out[0], out[1], err[0]}) {
            close(fd);
        }
    }
}

// A signal that came before either program caught it stops the run: blocked
// across the hand-over, it is taken by grifograf-cli-qt as soon as it starts.
TEST_F(CliProcess, ASignalPendingAtTheStartStopsTheRun) {
    writeFile(path("page.html"), "the old file");
    const struct {
        const char* program;
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {GRIFOGRAF_CLI_PATH, {"--frets", "3"}, ""},
        {GRIFOGRAF_CLI_PATH,
         {"--html", "page.html"},
         " while saving page.html, which is left as it was"},
        {GRIFOGRAF_CLI_PATH, {"--pdf", "t.pdf", "--html", "page.html"}, ""},
        {GRIFOGRAF_CLI_QT_PATH,
         {"--html", "page.html"},
         " while saving page.html, which is left as it was"},
    };
    for (const auto& c : cases) {
        for (const auto& [signal, name] :
             {std::pair{SIGTERM, "Terminated"}, std::pair{SIGINT, "Interrupt"},
              std::pair{SIGHUP, "Hangup"}}) {
            std::vector<std::string> arguments = c.arguments;
            for (std::string& argument : arguments) {
                if (argument == "page.html" || argument == "t.pdf") {
                    argument = path(argument);
                }
            }
            Launch launch{arguments, {}};
            launch.program = c.program;
            launch.pendingSignal = signal;
            const Ended ended = run(launch);
            std::string expected = c.err;
            if (const size_t at = expected.find("page.html"); at != std::string::npos) {
                expected.replace(at, 9, path("page.html"));
            }
            EXPECT_EQ(ended.exitCode(), 128 + signal) << c.program << " " << name;
            EXPECT_EQ(ended.err, "grifograf-cli: stopped by signal " + std::to_string(signal) +
                                     " (" + name + ")" + expected + "\n");
            EXPECT_EQ(ended.out, "");
            EXPECT_EQ(readFile(path("page.html")), "the old file");
            EXPECT_EQ(folderEntries(dir.path().toStdString()),
                      std::vector<std::string>{"page.html"});
        }
    }
}

// A signal ignored when the command started (nohup, a background job whose
// SIGINT the shell ignores) stays ignored, across the hand-over too: the save
// it comes in the middle of goes on to its end.
TEST_F(CliProcess, ASignalIgnoredAtTheStartStaysIgnored) {
    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    ASSERT_EQ(run({{"--bmp", path("reference.bmp"), "--scale", "2000"}, {}}).exitCode(), 0);
    const std::string reference = readFile(path("reference.bmp"));
    for (const char* program : {GRIFOGRAF_CLI_PATH, GRIFOGRAF_CLI_QT_PATH}) {
        for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(program) + " " + std::to_string(signal));
            writeFile(path("big.bmp"), "the old file");
            Launch launch{{"--bmp", path("big.bmp"), "--scale", "2000"},
                          {std::string("LD_PRELOAD=") + GRIFOGRAF_STOP_SHIM_PATH,
                           "GRIFOGRAF_SHIM_TEMPORARY=big.bmp.",
                           "GRIFOGRAF_SHIM_SIGNAL=" + std::to_string(signal),
                           "GRIFOGRAF_SHIM_SIGNAL_AFTER=300000",
                           "ASAN_OPTIONS=" + asan + ":verify_asan_link_order=0"}};
            launch.program = program;
            launch.ignoredSignals = {signal};
            const Ended ended = run(launch);
            EXPECT_EQ(ended.exitCode(), 0) << ended.err;
            EXPECT_EQ(ended.err, "");
            EXPECT_TRUE(readFile(path("big.bmp")) == reference);
        }
    }
    // Another signal, not ignored, still stops the save.
    writeFile(path("big.bmp"), "the old file");
    Launch launch{
        {"--bmp", path("big.bmp"), "--scale", "2000"},
        {std::string("LD_PRELOAD=") + GRIFOGRAF_STOP_SHIM_PATH, "GRIFOGRAF_SHIM_TEMPORARY=big.bmp.",
         "GRIFOGRAF_SHIM_SIGNAL=15", "GRIFOGRAF_SHIM_SIGNAL_AFTER=300000",
         "ASAN_OPTIONS=" + asan + ":verify_asan_link_order=0"}};
    launch.ignoredSignals = {SIGHUP};
    EXPECT_EQ(run(launch).exitCode(), 128 + SIGTERM);
    EXPECT_EQ(readFile(path("big.bmp")), "the old file");
    EXPECT_EQ(folderEntries(dir.path().toStdString()),
              (std::vector<std::string>{"big.bmp", "reference.bmp"}));
}

// A file that grows past the file-size limit (ulimit -f) fails like one on a
// full disk: "Stream write error.", exit 1, the old file kept, nothing left
// over; SIGXFSZ, which would end the command without a word, is ignored.
TEST_F(CliProcess, AFileSizeLimitIsAWriteError) {
    const struct {
        const char* program;
        const char* option;
        const char* name;
        rlim_t limit;
    } cases[] = {
        {GRIFOGRAF_CLI_PATH, "--pdf", "t.pdf", 10 * 1024},
        {GRIFOGRAF_CLI_PATH, "--csv", "t.csv", 100},
        {GRIFOGRAF_CLI_QT_PATH, "--bmp", "t.bmp", 10 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        writeFile(path(c.name), "the old file");
        Launch launch{{c.option, path(c.name)}, {}};
        launch.program = c.program;
        launch.fileSizeLimit = c.limit;
        launch.fileSizeSignalDefault = true;
        const Ended ended = run(launch);
        EXPECT_EQ(ended.exitCode(), 1);
        EXPECT_EQ(ended.err, "Stream write error.\n");
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(readFile(path(c.name)), "the old file");
        EXPECT_EQ(folderEntries(dir.path().toStdString()), std::vector<std::string>{c.name});
        unlink(path(c.name).c_str());
    }
}

// Memory that runs out is told as the picture tells it, and the old file
// stays. Where it runs out depends on the machine's libraries, so the
// address space is cut step by step: every run that starts at all either
// completes or ends so, never with an abort.
TEST_F(CliProcess, MemoryRunningOutIsOutOfSystemResources) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's runtime reserves more address space than the limits";
#endif
    int outOfMemory = 0;
    for (rlim_t megabytes = 40; megabytes <= 200; megabytes += 8) {
        SCOPED_TRACE(std::to_string(megabytes) + " MiB");
        writeFile(path("t.pdf"), "the old file");
        Launch launch{{"--frets", "50", "--pdf", path("t.pdf")}, {}};
        launch.addressSpaceLimit = megabytes << 20;
        const Ended ended = run(launch);
        if (ended.exitCode() == 127 &&
            ended.err.find("error while loading shared libraries") != std::string::npos) {
            continue;  // too little even to start
        }
        if (ended.exitCode() == 0) {
            EXPECT_EQ(readFile(path("t.pdf")).substr(0, 5), "%PDF-");
            continue;
        }
        EXPECT_EQ(ended.exitCode(), 1);
        EXPECT_EQ(ended.err, "Out of system resources.\n");
        EXPECT_EQ(readFile(path("t.pdf")), "the old file");
        EXPECT_EQ(folderEntries(dir.path().toStdString()), std::vector<std::string>{"t.pdf"});
        ++outOfMemory;
    }
    EXPECT_GT(outOfMemory, 0);
}

// Too few descriptors (ulimit -n) is a refusal, exit 1, never Qt's abort: the
// PDF's run is refused before Qt starts, a file beside it cannot be created.
// Every limit from one beyond the three standard descriptors (fewer cannot
// load the libraries) either completes or ends so, and the old files stay.
TEST_F(CliProcess, TooFewDescriptorsIsARefusal) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's runtime needs descriptors of its own to report on";
#endif
    const std::string pdf = path("t.pdf");
    const std::string svg = path("t.svg");
    int refused = 0;
    for (rlim_t limit = 4; limit <= 40; ++limit) {
        SCOPED_TRACE(std::to_string(limit) + " descriptors");
        writeFile(pdf, "the old file");
        writeFile(svg, "the old file");
        Launch launch{{"--frets", "3", "--svg", svg, "--pdf", pdf}, {}};
        launch.openFileLimit = limit;
        const Ended ended = run(launch);
        if (ended.exitCode() == 0) {
            EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
            EXPECT_EQ(ended.err, "");
            continue;
        }
        EXPECT_EQ(ended.exitCode(), 1);
        EXPECT_TRUE(ended.err == "Out of system resources.\n" ||
                    ended.err == "Cannot create file " + svg + ".\n")
            << ended.err;
        EXPECT_EQ(readFile(pdf), "the old file");
        EXPECT_EQ(readFile(svg), "the old file");
        ++refused;
    }
    EXPECT_GT(refused, 0);
    // Four is the limit where Qt used to abort.
    writeFile(pdf, "the old file");
    Launch four{{"--frets", "3", "--pdf", pdf}, {}};
    four.openFileLimit = 4;
    const Ended ended = run(four);
    EXPECT_EQ(ended.exitCode(), 1);
    EXPECT_EQ(ended.err, "Out of system resources.\n");
    EXPECT_EQ(folderEntries(dir.path().toStdString()),
              (std::vector<std::string>{"t.pdf", "t.svg"}));
}

// A large file going into a FIFO that is read slowly stops at the next chunk
// after SIGTERM, with the file named, rather than when it is all written.
TEST_F(CliProcess, AStopIsSeenBetweenChunksOfAFileIntoASlowFifo) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A PDF of 200 pages, some 800 KB: far more than the FIFO holds.
    const std::vector<std::string> large{"--decimal",   ".",    "--scale",     "5000",
                                         "--nut-width", "1500", "--end-width", "1500"};
    std::vector<std::string> toFile = large;
    toFile.insert(toFile.end(), {"--pdf", path("whole.pdf")});
    ASSERT_EQ(run({toFile, {}}).exitCode(), 0);
    const size_t whole = readFile(path("whole.pdf")).size();
    ASSERT_GT(whole, 500000u);
    int errPipe[2];
    ASSERT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(errPipe[1], STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(GRIFOGRAF_CLI_PATH)};
        for (const std::string& argument : large) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(const_cast<char*>("--pdf"));
        argv.push_back(const_cast<char*>(fifo.c_str()));
        argv.push_back(nullptr);
        execv(GRIFOGRAF_CLI_PATH, argv.data());
        _exit(127);
    }
    close(errPipe[1]);
    // Wait for the first bytes, then stop the command while the FIFO is full.
    size_t received = 0;
    char buffer[65536];
    while (received == 0) {
        pollfd ready{reader, POLLIN, 0};
        poll(&ready, 1, -1);
        const ssize_t n = read(reader, buffer, sizeof buffer);
        if (n > 0) {
            received += static_cast<size_t>(n);
        }
    }
    usleep(100000);
    kill(child, SIGTERM);
    // Whatever the command still writes is read, to the end of the FIFO.
    ssize_t n;
    for (;;) {
        pollfd ready{reader, POLLIN, 0};
        poll(&ready, 1, -1);
        n = read(reader, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN)) {
            break;
        }
        received += n > 0 ? static_cast<size_t>(n) : 0;
    }
    close(reader);
    int status = 0;
    waitpid(child, &status, 0);
    std::string err;
    while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0) {
        err.append(buffer, static_cast<size_t>(n));
    }
    close(errPipe[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    EXPECT_LT(received, whole / 2);
    EXPECT_EQ(err, "grifograf-cli: stopped by signal 15 (Terminated) while saving " + fifo +
                       ", which received only part of the file\n");
}

// With XDG_RUNTIME_DIR unset, drawing leaves no runtime folder of Qt's in
// TMPDIR: the command writes the files it was given and nothing else.
TEST_F(CliProcess, DrawingLeavesNoRuntimeFolderBehind) {
    mkdir(path("tmp").c_str(), 0700);
    for (const char* option : {"--bmp", "--pdf"}) {
        SCOPED_TRACE(option);
        const Ended ended =
            run({{option, path("out")}, {"XDG_RUNTIME_DIR", "TMPDIR=" + path("tmp")}});
        EXPECT_EQ(ended.exitCode(), 0) << ended.err;
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(folderEntries(path("tmp")), std::vector<std::string>{});
        EXPECT_EQ(folderEntries(dir.path().toStdString()),
                  (std::vector<std::string>{"out", "tmp"}));
    }
    // A TMPDIR that is no folder takes none, and the run says nothing of it.
    writeFile(path("not-a-folder"), "");
    for (const char* option : {"--bmp", "--pdf"}) {
        SCOPED_TRACE(option);
        const Ended ended =
            run({{option, path("out")}, {"XDG_RUNTIME_DIR", "TMPDIR=" + path("not-a-folder")}});
        EXPECT_EQ(ended.exitCode(), 0) << ended.err;
        EXPECT_EQ(ended.err, "");
        EXPECT_EQ(readFile(path("not-a-folder")), "");
    }
    const Ended direct = run({{"--pdf", path("out")},
                              {"XDG_RUNTIME_DIR", "TMPDIR=" + path("not-a-folder")},
                              Captured,
                              Captured,
                              RLIM_INFINITY,
                              GRIFOGRAF_CLI_QT_PATH});
    EXPECT_EQ(direct.exitCode(), 0) << direct.err;
    EXPECT_EQ(direct.err, "");
}

// Without /proc (a minimal container, a chroot) the unnamed temporary file
// cannot be linked: the save goes through a named one and still replaces the
// old file whole.
TEST_F(CliProcess, SavesWithoutProc) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's runtime cannot start without /proc";
#endif
    const std::vector<std::string> names{"t.bmp", "t.csv", "t.dxf", "t.html", "t.pdf", "t.svg"};
    for (const std::string& name : names) {
        writeFile(path(name), "old");
    }
    chmod(path("t.html").c_str(), 0640);
    std::string everyFileButThePdf;
    for (const std::string& name : names) {
        if (name != "t.pdf") {
            everyFileButThePdf += " --" + name.substr(2) + " " + path(name);
        }
    }
    Launch launch{
        {"-m", "sh", "-c",
         "umount -l /proc || exit 77; " GRIFOGRAF_CLI_PATH + everyFileButThePdf +
             " --frets 3 && " GRIFOGRAF_CLI_PATH " --pdf " + path("t.pdf") + " --frets 3"},
        {}};
    launch.program = "/usr/bin/unshare";
    const Ended ended = run(launch);
    if (ended.exitCode() == 77 || ended.err.find("unshare:") != std::string::npos) {
        GTEST_SKIP() << "no mount namespace of its own here: " << ended.err;
    }
    EXPECT_EQ(ended.exitCode(), 0) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(readFile(path("t.csv")).substr(0, 15), "fret,from_nut_m");
    EXPECT_EQ(readFile(path("t.html")).substr(0, 7), "<pre>\r\n");
    EXPECT_EQ(readFile(path("t.bmp")).substr(0, 2), "BM");
    EXPECT_EQ(readFile(path("t.svg")).substr(0, 5), "<?xml");
    EXPECT_EQ(readFile(path("t.dxf")).substr(0, 10), "999\ndxflib");
    EXPECT_EQ(readFile(path("t.pdf")).substr(0, 5), "%PDF-");
    struct stat st {};
    ASSERT_EQ(stat(path("t.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderEntries(dir.path().toStdString()), names);
}

// Without a font that writes Cyrillic the PDF is refused before any file,
// the page and the other template files included, is written.
TEST_F(CliProcess, NoFontRefusesThePdfBeforeAnyFile) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "left to the plain build: it checks a refusal, not memory";
#endif
    const std::vector<std::string> names{"t.csv", "t.dxf", "t.html", "t.pdf", "t.svg"};
    for (const std::string& name : names) {
        writeFile(path(name), "old");
    }
    std::string command =
        "mount -t tmpfs none /usr/share/fonts || exit 77; exec " GRIFOGRAF_CLI_PATH;
    for (const std::string& name : names) {
        command += " --" + name.substr(2) + " " + path(name);
    }
    Launch launch{{"-m", "sh", "-c", command}, {"XDG_CACHE_HOME=" + path("cache")}};
    launch.program = "/usr/bin/unshare";
    const Ended ended = run(launch);
    if (ended.exitCode() == 77 || ended.err.find("unshare:") != std::string::npos) {
        GTEST_SKIP() << "no mount namespace of its own here: " << ended.err;
    }
    EXPECT_EQ(ended.exitCode(), 1);
    EXPECT_EQ(ended.err, "There is no font with Cyrillic letters for the template's pages.\n");
    for (const std::string& name : names) {
        EXPECT_EQ(readFile(path(name)), "old") << name;
    }
}

}  // namespace
}  // namespace grifograf
