// The plain message box (the About box) on screens of known sizes: its text
// wraps at half the width of the screen the window is on, and the box stands
// centred on that screen. Its own program, as the two offscreen screens are
// set up before the application starts:
//   screen 0 at (0, 0), 1600 x 1000, and screen 1 at (1600, 0), 800 x 600.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "application.h"
#include "main_window.h"
#include "message_boxes.h"
#include "reporting.h"
#include "window_controls.h"

namespace grifograf::test {
namespace {

const QString AboutText = QStringLiteral("Все вопросы о работе программы присылать сюда: ") +
                          QString::fromUtf8(GRIFOGRAF_CONTACT);

// 0: the wide screen, 1: the narrow one.
QScreen* screenAt(int index) {
    const QString name = index == 0 ? QStringLiteral("wide") : QStringLiteral("narrow");
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

// The label as drawn: how many bands of text rows it shows, and the columns
// its ink spans.
struct Ink {
    int lines = 0;
    int left = -1, right = -1;
};

Ink inkOf(QLabel* label) {
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = label->palette().color(label->backgroundRole()).rgb();
    Ink ink;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                inked = true;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
        ink.lines += inked && !inLine ? 1 : 0;
        inLine = inked;
    }
    return ink;
}

// What the box showed while it was open, read from inside its own loop.
struct SeenBox {
    QString caption, text;
    int labelWidth = 0;
    Ink ink;
    QRect geometry;
    QScreen* screen = nullptr;
    bool closedByEnter = false;
};

std::optional<SeenBox> openAbout(MainWindow& window) {
    std::optional<SeenBox> seen;
    QTimer::singleShot(0, [&seen] {
        QPointer<PlainMessageBox> box =
            dynamic_cast<PlainMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no plain message box open";
            if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
            return;
        }
        seen = SeenBox{box->windowTitle(),      box->textLabel()->text(), box->textLabel()->width(),
                       inkOf(box->textLabel()), box->geometry(),          box->screen()};
        QTest::keyClick(box, Qt::Key_Return);
        seen->closedByEnter = box.isNull() || !box->isVisible();
        if (!seen->closedByEnter) {
            box->close();
        }
    });
    controlNamed<QAction>(window, "N2")->trigger();
    return seen;
}

class NoErrors : public FailureReporter {
public:
    void handleException(const std::string& message) override {
        ADD_FAILURE() << "failure: " << message;
    }
    void showException(const std::string& message) override {
        ADD_FAILURE() << "failure: " << message;
    }
};

TEST(PlainMessageBox, TheTwoScreensAreThere) {
    ASSERT_NE(screenAt(1), nullptr);
    EXPECT_EQ(screenAt(0)->geometry(), QRect(0, 0, 1600, 1000));
    EXPECT_EQ(screenAt(1)->geometry(), QRect(1600, 0, 800, 600));
}

// The width a text takes on one line in the message font.
int naturalWidth(const QString& text) {
    return QFontMetrics(QApplication::font("QMessageBoxLabel")).size(0, text).width();
}

// The About text is wider than 400 pixels and narrower than 800: whole on
// the wide screen, in two lines of at most 400 on the narrow one.
TEST(PlainMessageBox, TheAboutTextWrapsAtHalfTheWidthOfTheWindowsScreen) {
    ASSERT_NE(screenAt(1), nullptr);
    QtMessageShower shower;
    NoErrors reporter;
    const int natural = naturalWidth(AboutText);
    ASSERT_GT(natural, 400);
    ASSERT_LT(natural, 800);

    struct Case {
        const char* name;
        QPoint windowAt;
        int screen;
        int labelWidth;
        int lines;
    };
    for (const Case& c : {Case{"wide screen", {237, 156}, 0, natural, 1},
                          Case{"narrow screen", {1700, 20}, 1, 400, 2}}) {
        SCOPED_TRACE(c.name);
        MainWindow window(WindowServices{reporter, shower, [] { return std::string(","); }});
        window.show();
        window.move(c.windowAt);
        ASSERT_EQ(window.screen(), screenAt(c.screen));

        const std::optional<SeenBox> seen = openAbout(window);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->caption, applicationTitle());
        EXPECT_EQ(seen->text, AboutText);
        EXPECT_EQ(seen->screen, screenAt(c.screen));
        EXPECT_EQ(seen->labelWidth, c.labelWidth);
        EXPECT_EQ(seen->ink.lines, c.lines);
        EXPECT_LT(seen->ink.right, c.labelWidth);
        // Centred on the window's screen.
        QRect centred({0, 0}, seen->geometry.size());
        centred.moveCenter(screenAt(c.screen)->geometry().center());
        EXPECT_EQ(seen->geometry, centred);
        EXPECT_TRUE(seen->closedByEnter);
    }
}

// Texts of known widths: a short one keeps its own width, one of 500 to 800
// pixels stands on one line of the wide screen (no fixed cap below half the
// screen), and a word wider than the limit keeps its whole width.
TEST(PlainMessageBox, TheTextTakesItsOwnWidthUpToHalfTheScreen) {
    ASSERT_NE(screenAt(1), nullptr);
    QString wide = AboutText;
    while (naturalWidth(wide) < 560) {
        wide += QStringLiteral(" сюда");
    }
    ASSERT_LT(naturalWidth(wide), 800);
    const QString word(60, u'ж');
    const int wordWidth = naturalWidth(word);
    ASSERT_GT(wordWidth, 400);
    struct Case {
        const char* name;
        QString text;
        int screen;
        int labelWidth;
        int lines;
    };
    for (const Case& c : {
             Case{"short", QStringLiteral("сюда: a@b"), 1,
                  naturalWidth(QStringLiteral("сюда: a@b")), 1},
             Case{"wider than 500", wide, 0, naturalWidth(wide), 1},
             Case{"the same on the narrow screen", wide, 1, 400, 2},
             Case{"a word wider than the limit", word + QStringLiteral(" а"), 1, wordWidth, 2},
         }) {
        SCOPED_TRACE(c.name);
        PlainMessageBox box(QStringLiteral("grifograf"), c.text, screenAt(c.screen));
        box.show();
        EXPECT_EQ(box.screen(), screenAt(c.screen));
        EXPECT_EQ(box.textLabel()->width(), c.labelWidth);
        const Ink ink = inkOf(box.textLabel());
        EXPECT_EQ(ink.lines, c.lines);
        EXPECT_LT(ink.right, c.labelWidth);
        box.close();
    }
}

}  // namespace
}  // namespace grifograf::test

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    file.write(R"({"screens": [
        {"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "narrow", "x": 1600, "y": 0, "width": 800, "height": 600,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    grifograf::test::NoErrors reporter;
    grifograf::Application app(argc, argv, reporter);
    // Timers run only while a box waits for an answer: one left open fails the test.
    QTimer watchdog;
    watchdog.setInterval(2000);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a modal window stayed open: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    watchdog.start();
    return RUN_ALL_TESTS();
}
