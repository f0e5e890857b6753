// The window program on a real X server: it opens the window "Грифограф" with
// the first calculation drawn, its picture frame grows with the window,
// "выход" ends the program with exit code 0, and an open list recalculates at
// every step and shows 8 entries below the list; without a display it says
// so in one line.
//
// Runs its own Xvfb; the programs, xdotool, xprop and ImageMagick's import
// come from the set-up script.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

namespace {

constexpr uint32_t Black = 0x000000;
constexpr uint32_t Silver = 0xC0C0C0;
constexpr uint32_t White = 0xFFFFFF;

// Runs a tool to its end and returns its standard output.
QByteArray run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Locale {
    const char* name;
    const char* numeric;  // LC_NUMERIC, or "" for none
};

void PrintTo(const Locale& locale, std::ostream* out) {
    *out << locale.name;
}

class WindowProgram : public ::testing::TestWithParam<Locale> {
protected:
    QProcess xvfb;
    QProcess program;
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        // Xvfb picks a free display and writes its number.
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1400x1400x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(xvfb.waitForStarted(10000)) << "Xvfb is missing; run scripts/setup-debian.sh";
        QByteArray display;
        QElapsedTimer clock;
        clock.start();
        while (!display.contains('\n') && clock.elapsed() < 15000) {
            xvfb.waitForReadyRead(500);
            display += xvfb.readAllStandardOutput();
        }
        ASSERT_TRUE(display.contains('\n')) << "Xvfb gave no display";

        env.insert(QStringLiteral("DISPLAY"), ":" + QString::fromLatin1(display.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("LC_NUMERIC"));
        if (*GetParam().numeric != '\0') {
            env.insert(QStringLiteral("LC_NUMERIC"), QString::fromLatin1(GetParam().numeric));
        }
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        xvfb.terminate();
        if (!xvfb.waitForFinished(5000)) {
            xvfb.kill();
            xvfb.waitForFinished();
        }
    }

    // The program's visible window, once it is on the screen.
    QString findWindow() {
        const QString pid = QString::number(program.processId());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && program.state() == QProcess::Running) {
            const QByteArray found = run(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), pid},
                                         env);
            const QList<QByteArray> ids = found.split('\n');
            if (!ids.isEmpty() && !ids.first().trimmed().isEmpty()) {
                return QString::fromLatin1(ids.first().trimmed());
            }
            QThread::msleep(100);
        }
        return {};
    }

    // The program's visible windows other than `main`: an open list's popup.
    QStringList otherWindows(const QString& main) {
        const QByteArray found =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(program.processId())},
                env);
        QStringList others;
        for (const QByteArray& id : found.split('\n')) {
            const QString window = QString::fromLatin1(id.trimmed());
            if (!window.isEmpty() && window != main) {
                others << window;
            }
        }
        return others;
    }

    // Waits until exactly one other window shows, or none when `open` is false.
    QString waitForPopup(const QString& main, bool open) {
        QElapsedTimer clock;
        clock.start();
        do {
            const QStringList others = otherWindows(main);
            if (open ? others.size() == 1 : others.isEmpty()) {
                return open ? others.first() : QString();
            }
            QThread::msleep(100);
        } while (clock.elapsed() < 10000);
        ADD_FAILURE() << (open ? "no popup opened" : "the popup did not close");
        return {};
    }

    void click(int x, int y) {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("1")},
            env);
    }

    void key(const char* name) {
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(name)}, env);
    }

    Geometry geometryOf(const QString& window) {
        const QByteArray shell =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, env);
        Geometry g;
        for (const QByteArray& line : shell.split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            if (pair.size() != 2) {
                continue;
            }
            const int value = pair[1].trimmed().toInt();
            if (pair[0] == "X")
                g.x = value;
            if (pair[0] == "Y")
                g.y = value;
            if (pair[0] == "WIDTH")
                g.width = value;
            if (pair[0] == "HEIGHT")
                g.height = value;
        }
        return g;
    }

    // The window's own pixels, so the screen's black background stays out.
    QImage screenshot(const QString& window) {
        QImage image;
        image.loadFromData(run(QStringLiteral("import"),
                               {QStringLiteral("-window"), window, QStringLiteral("png:-")}, env),
                           "PNG");
        return image.convertToFormat(QImage::Format_RGB32);
    }
};

uint32_t at(const QImage& image, QPoint p) {
    return image.valid(p) ? image.pixel(p) & 0xFFFFFF : 0x123456;
}

// Where the picture's pixel (0, 0) lies in the window: found from the nut,
// the only black band 100 pixels long, and the fingerboard's silver left edge
// ten rows below it.
std::optional<QPoint> pictureOrigin(const QImage& shot) {
    for (int y = 0; y + 11 < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = at(shot, {x, y}) == Black ? run + 1 : 0;
            if (run < 100) {
                continue;
            }
            // y is the nut's top row, picture row 349.
            const int below = y + 11;
            for (int left = x - run - 2; left < x; ++left) {
                if (at(shot, {left, below}) == Silver) {
                    return QPoint(left - 200, y - 349);
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Polls the screen until the picture shows, as the first paint may come late.
std::optional<QPoint> waitForPicture(QImage& shot, const std::function<QImage()>& take) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        shot = take();
        if (auto origin = pictureOrigin(shot)) {
            return origin;
        }
        QThread::msleep(200);
    }
    return std::nullopt;
}

TEST_P(WindowProgram, OpensDrawsGrowsAndEndsWithExitCodeZero) {
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(GRIFOGRAF_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = findWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";

    const QByteArray title =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")}, env);
    EXPECT_EQ(QString::fromUtf8(title).trimmed(),
              QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Грифограф\""));
    // The task bar takes the window's icon from here, in every size it has.
    const QByteArray icon =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_ICON")}, env);
    for (const char* size : {"Icon (16 x 16)", "Icon (32 x 32)", "Icon (48 x 48)"}) {
        EXPECT_TRUE(icon.contains(size)) << size;
    }

    // As designed, the frame shows the top of the picture: the nut across the
    // fingerboard, the silver below it and the first strings.
    QImage shot;
    auto origin = waitForPicture(shot, [&] { return screenshot(window); });
    if (!origin) {
        shot.save(QStringLiteral("window_e2e_screen.png"), "PNG");
    }
    ASSERT_TRUE(origin) << "no fingerboard on the screen; see window_e2e_screen.png";
    const QPoint o = *origin;
    EXPECT_EQ(at(shot, o + QPoint(250, 350)), Black);
    EXPECT_EQ(at(shot, o + QPoint(215, 360)), Silver);
    EXPECT_EQ(at(shot, o + QPoint(208, 360)), Black);
    EXPECT_EQ(at(shot, o + QPoint(195, 360)), White);
    const Geometry designed = geometryOf(window);
    EXPECT_EQ(designed.width, 849);
    const QString keep = QString::fromLocal8Bit(qgetenv("GRIFOGRAF_SCREENSHOT"));
    if (!keep.isEmpty()) {
        EXPECT_TRUE(screenshot(window).save(keep, "PNG"));
    }

    // Grown, the window shows the whole picture: every fret black on the
    // silver fingerboard, and six strings down to the bridge.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QStringLiteral("860"),
         QStringLiteral("1200")},
        env);
    const int frets[] = {386, 420, 453, 483, 512, 539, 565, 589, 612, 634, 654,
                         673, 692, 709, 725, 740, 755, 768, 781, 793, 805};
    QImage grown;
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(200);
        grown = screenshot(window);
    } while (at(grown, o + QPoint(215, 1000)) != Black && clock.elapsed() < 15000);
    ASSERT_EQ(pictureOrigin(grown), origin);
    int previous = 350;
    for (const int y : frets) {
        EXPECT_EQ(at(grown, o + QPoint(215, y)), Black) << "fret at " << y;
        EXPECT_EQ(at(grown, o + QPoint(215, (previous + y) / 2)), Silver) << "before " << y;
        previous = y;
    }
    EXPECT_EQ(at(grown, o + QPoint(215, 809)), White);
    for (const int x : {208, 224, 241, 258, 274, 291}) {
        EXPECT_EQ(at(grown, o + QPoint(x, 900)), Black) << "string at " << x;
        EXPECT_EQ(at(grown, o + QPoint(x + 5, 900)), White) << "beside " << x;
    }
    EXPECT_EQ(at(grown, o + QPoint(215, 1000)), Black) << "bridge";

    // "выход" sits 9 from the right edge and 3 from the bottom, 75 by 25.
    const Geometry g = geometryOf(window);
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--sync"),
         QString::number(g.x + g.width - 9 - 37), QString::number(g.y + g.height - 3 - 12),
         QStringLiteral("click"), QStringLiteral("1")},
        env);
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Black runs across row y of the window, from x0 to x1.
int blackRuns(const QImage& shot, int y, int x0, int x1) {
    int runs = 0;
    bool inRun = false;
    for (int x = x0; x <= x1; ++x) {
        const bool black = at(shot, {x, y}) == Black;
        runs += black && !inRun ? 1 : 0;
        inRun = black;
    }
    return runs;
}

// The strings between the nut and the first fret, on the screen.
int stringsShown(const QImage& shot, QPoint origin) {
    return blackRuns(shot, origin.y() + 368, origin.x() + 203, origin.x() + 297);
}

TEST_P(WindowProgram, OpenListsCalculateAtEachStepAndShowEightEntriesBelowTheList) {
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(GRIFOGRAF_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = findWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";
    QImage shot;
    const auto origin = waitForPicture(shot, [&] { return screenshot(window); });
    ASSERT_TRUE(origin) << "no fingerboard on the screen";
    EXPECT_EQ(stringsShown(shot, *origin), 6);

    // The client area is 462 high as designed; the menu bar takes the rest.
    const Geometry g = geometryOf(window);
    const int client = g.y + g.height - 462;
    struct List {
        const char* name;
        int top;
        int entries;
    };
    const List frets{"fretCountList", 56, 8};
    const List strings{"stringCountList", 80, 3};

    // The string list opened with a click: one Up redraws with 5 strings while it is open.
    click(g.x + 120 + 60, client + strings.top + 10);
    QString popup = waitForPopup(window, true);
    ASSERT_FALSE(popup.isEmpty());
    Geometry p = geometryOf(popup);
    EXPECT_EQ(p.x, g.x + 120);
    EXPECT_EQ(p.y, client + strings.top + 20);
    EXPECT_EQ(p.width, 121);
    EXPECT_EQ(p.height, strings.entries * 13 + 2);
    key("Up");
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(100);
        shot = screenshot(window);
    } while (stringsShown(shot, *origin) != 5 && clock.elapsed() < 10000);
    EXPECT_EQ(stringsShown(shot, *origin), 5);
    EXPECT_EQ(otherWindows(window), QStringList{popup}) << "the list closed";
    key("Return");
    waitForPopup(window, false);
    EXPECT_EQ(stringsShown(screenshot(window), *origin), 5);

    // The fret list's popup: 8 entries of 13 below the list, in a frame of one pixel.
    click(g.x + 120 + 60, client + frets.top + 10);
    popup = waitForPopup(window, true);
    ASSERT_FALSE(popup.isEmpty());
    p = geometryOf(popup);
    EXPECT_EQ(p.x, g.x + 120);
    EXPECT_EQ(p.y, client + frets.top + 20);
    EXPECT_EQ(p.width, 121);
    EXPECT_EQ(p.height, frets.entries * 13 + 2);
    key("Escape");
    waitForPopup(window, false);
}

// Without a display the program says so in one line, naming the display it
// tried and the command that needs none, and ends with its own exit code
// instead of Qt's abort.
TEST(WindowWithoutDisplay, SaysSoInOneLineAndEndsWithItsOwnExitCode) {
    const struct {
        const char* display;  // nullptr: none set
        const char* line;
    } cases[] = {
        {":97",
         "grifograf: cannot open the window, could not connect to display \":97\"; "
         "grifograf-cli makes the table and every file without a display\n"},
        {nullptr,
         "grifograf: cannot open the window, no display: DISPLAY is not set; "
         "grifograf-cli makes the table and every file without a display\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display == nullptr ? "unset" : c.display);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
            env.remove(QLatin1String(name));
        }
        if (c.display != nullptr) {
            env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(GRIFOGRAF_PROGRAM), {});
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(program.readAllStandardError().toStdString(), c.line);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, WindowProgram,
                         ::testing::Values(Locale{"Comma", "ru_RU.UTF-8"}, Locale{"Point", ""}),
                         [](const ::testing::TestParamInfo<Locale>& info) {
                             return std::string(info.param.name);
                         });

// The window program on Qt's offscreen platform, with start_shim preloaded
// to see its start from outside: its stop signals and its event loop.
class WindowProgramStart : public ::testing::Test {
protected:
    QProcess program;
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(GRIFOGRAF_START_SHIM_PATH));
        env.insert(QStringLiteral("GRIFOGRAF_SHIM_LOOP_FILE"), loopFile());
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + ":verify_asan_link_order=0");
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    QString loopFile() const { return dir.filePath(QStringLiteral("loop-runs")); }

    bool waitForTheLoop() {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(loopFile()) && clock.elapsed() < 20000 &&
               program.state() == QProcess::Running) {
            QThread::msleep(20);
        }
        return QFile::exists(loopFile());
    }
};

// A reader of a pipe that goes away sends the program SIGPIPE: it goes on,
// and a stop then ends it with exit code 0.
TEST_F(WindowProgramStart, ABrokenPipeDoesNotEndTheWindow) {
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(GRIFOGRAF_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(waitForTheLoop()) << "the event loop did not start";
    const auto pid = static_cast<pid_t>(program.processId());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGPIPE);
    ASSERT_FALSE(program.waitForFinished(500)) << "SIGPIPE ended the program";
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(program.waitForFinished(15000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A stop asked for before the event loop runs (each of the three stop
// signals, as soon as the program handles them) ends the program with exit
// code 0, without running the loop.
TEST_F(WindowProgramStart, AStopBeforeTheEventLoopEndsTheProgram) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(loopFile());
        env.insert(QStringLiteral("GRIFOGRAF_SHIM_STOP_AT_START"), QString::number(signal));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(GRIFOGRAF_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const bool ended = program.waitForFinished(15000);
        EXPECT_TRUE(ended) << "the program did not end";
        if (!ended) {
            program.kill();
            program.waitForFinished();
            continue;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(loopFile())) << "the event loop ran";
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
