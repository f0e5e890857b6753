// The application title and the guards that hand every
// escaping failure to the reporter.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <new>
#include <stdexcept>

#include "application.h"
#include "exceptions.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

TEST(ApplicationTitle, ComesFromTheProgramFileName) {
    struct Case {
        const char* path;
        const char* title;
    };
    const Case cases[] = {
        {"FRETS.EXE", "Frets"},
        {"/usr/bin/grifograf", "grifograf"},
        {"/opt/tools/Grifograf", "Grifograf"},
        {"/home/u/My.Fret.Tool", "My"},
        {"/srv/ГРИФОГРАФ.bin", "Грифограф"},
        {"/srv/x", "x"},
        {"/srv/.hidden", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Each title is the file's base name up to its first dot; a name written all in capitals
        // comes back with only its first letter capital, as "FRETS" gives "Frets", other names
        // stay as written, and a name starting with a dot gives an empty title.
        EXPECT_EQ(applicationTitleOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.title))
            << c.path;
    }
    // The running program's title is this same mapping applied to its own file path.
    EXPECT_EQ(applicationTitle(), applicationTitleOf(QCoreApplication::applicationFilePath()));
}

// Raises from its event handler, as a command does.
class Failing : public QObject {
public:
    // Called for each User event; each case sets it to the failure under test.
    std::function<void()> failure;
    // Counts User events that reached the handler; it is raised before the failure, so a throwing
    // event still counts.
    int handled = 0;

protected:
    // Events other than User go to QObject unchanged, so only the test's own events raise.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) {
            return QObject::event(e);
        }
        ++handled;
        failure();
        return true;
    }
};

TEST(ApplicationGuard, EveryFailureEscapingAnEventIsReportedAndTheLoopGoesOn) {
    RecordingReporter& reporter = applicationReporter();
    Failing receiver;
    struct Case {
        std::function<void()> raise;
        std::string message;
    };
    const Case cases[] = {
        {[] { throw EZeroDivide(); }, "Floating point division by zero"},
        {[] { throw EConvertError("'x' is not a valid floating point value"); },
         "'x' is not a valid floating point value"},
        {[] { throw std::runtime_error("standard"); }, "standard"},
        // Memory that ran out, as a bitmap over its budget says it.
        {[] { throw std::bad_alloc(); }, "Out of system resources"},
        {[] { throw 42; }, ""},
    };
    for (const Case& c : cases) {
        receiver.failure = c.raise;
        QEvent sent(QEvent::User);
        // sendEvent delivers at once, inside this call, while the posted copy goes through the
        // event loop in processEvents, so both delivery paths are covered.
        QCoreApplication::sendEvent(&receiver, &sent);
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        // Each case reports once per path, hence two equal messages; a thrown int carries no text
        // and reports an empty message.
        EXPECT_EQ(reporter.messages, std::vector<std::string>(2, c.message));
        reporter.messages.clear();
    }
    // Five cases times two events each gives 10.
    EXPECT_EQ(receiver.handled, 10);
}

TEST(ProgramRun, AFailureWhileMakingTheWindowIsShownAndTheExitCodeIsZero) {
    struct Case {
        std::function<void()> raise;
        std::string shown;
    };
    const Case cases[] = {
        {[] { throw EOutOfResources(); }, "Out of system resources"},
        {[] { throw std::bad_alloc(); }, "Out of system resources"},
        {[] { throw 7; }, ""},
    };
    for (const Case& c : cases) {
        RecordingReporter reporter;
        // The factory raises before any window exists, so the loop never starts.
        const int code = runApplication(reporter, [&]() -> std::unique_ptr<QWidget> {
            c.raise();
            return nullptr;
        });
        EXPECT_EQ(code, 0);
        // The failure goes to the shown list exactly once and nothing goes to messages; bad_alloc
        // maps to the same text as EOutOfResources.
        EXPECT_EQ(reporter.shown, std::vector<std::string>{c.shown});
        EXPECT_TRUE(reporter.messages.empty());
    }
}

TEST(ProgramRun, ClosingTheWindowEndsTheRunWithExitCodeZero) {
    RecordingReporter reporter;
    QWidget* shown = nullptr;
    const int code = runApplication(reporter, [&] {
        auto window = std::make_unique<QWidget>();
        shown = window.get();
        // With the window as context, this zero-delay timer runs once the loop is running and only
        // while the window still exists.
        QTimer::singleShot(0, window.get(), [&] {
            EXPECT_TRUE(shown->isVisible());
            // The loop ends as it does for a user: the last window closes.
            shown->close();
        });
        // If closing did not end the loop within five seconds, the test fails and quits the loop
        // itself instead of hanging.
        QTimer::singleShot(5000, window.get(), [] {
            ADD_FAILURE() << "closing the window did not end the loop";
            QCoreApplication::quit();
        });
        return window;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(reporter.shown.empty());
}

TEST(HandlerGuard, ReportsAndReturns) {
    RecordingReporter reporter;
    bool after = false;
    // The first call's exception is reported and swallowed, so the second call still runs and sets
    // after.
    runGuarded(reporter, [] { throw EOverflow(); });
    runGuarded(reporter, [&] { after = true; });
    EXPECT_EQ(reporter.messages, std::vector<std::string>{"Floating point overflow"});
    EXPECT_TRUE(after);
}

TEST(ErrorBoxReporter, ShowsTheTextUnderTheTitleAfterClosingAnOpenList) {
    RecordingShower shower;
    ErrorBoxReporter reporter(shower, applicationTitle);
    QComboBox list;
    list.addItems({"1", "2"});
    list.show();
    list.showPopup();
    // The popup must really be open before reporting, or the check on popupWhenShown would prove
    // nothing.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    bool popupWhenShown = true;
    // Records, at the moment the box is shown, whether the list's popup is still open.
    shower.onShow = [&] { popupWhenShown = QApplication::activePopupWidget() != nullptr; };

    reporter.handleException("Stream write error");
    ASSERT_EQ(shower.boxes.size(), 1u);
    EXPECT_EQ(shower.boxes[0].kind, ShownBox::Error);
    EXPECT_EQ(shower.boxes[0].caption, applicationTitle());
    // The reporter appends a period to the message it is given.
    EXPECT_EQ(shower.boxes[0].text, QStringLiteral("Stream write error."));
    EXPECT_FALSE(popupWhenShown);

    reporter.showException("");
    // An empty message is shown empty, with no period added.
    EXPECT_EQ(shower.boxes.back().text, QString());
}

// The real boxes, read from inside their own loop and closed with Esc.
struct SeenBox {
    QString caption, text;
    // The defaults of icon, format and the two flags differ from what the tests expect, so a box
    // that was never read fails those checks.
    QMessageBox::Icon icon = QMessageBox::Question;
    // Only the buttons the box itself lists through buttons().
    QStringList buttons;
    QStringList allButtons;  // the details button too
    QString detailedText;
    Qt::TextFormat format = Qt::AutoText;
    bool applicationModal = false;
    // True when Esc hid or deleted the box.
    bool closedByEscape = false;
};

SeenBox readBox(const std::function<void()>& open) {
    SeenBox seen;
    // The predicate tells expectModal which widget counts as the expected box; expectNoModal
    // afterwards pairs with it.
    expectModal([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; });
    // The zero-delay timer fires once open() has entered the box's own modal loop, so the active
    // modal widget is the box.
    QTimer::singleShot(0, [&seen] {
        // QPointer becomes null if the box is deleted, as Esc may do, so the later checks never
        // touch a freed box.
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box open";
            return;
        }
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        seen.detailedText = box->detailedText();
        seen.applicationModal =
            box->parentWidget() == nullptr && box->windowModality() == Qt::ApplicationModal;
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        // Visible child buttons also include buttons the box does not list, such as Qt's details
        // button.
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                seen.allButtons << button->text();
            }
        }
        QTest::keyClick(box, Qt::Key_Escape);
        seen.closedByEscape = box.isNull() || !box->isVisible();
        if (!seen.closedByEscape) {
            // Closes the box anyway so that open() returns and the test does not hang.
            box->close();
        }
    });
    // Blocks until the code queued above has closed the box.
    open();
    expectNoModal();
    return seen;
}

TEST(QtMessageShower, ErrorBoxHasTheStopIconAndOneOkButton) {
    QtMessageShower shower;
    const SeenBox seen = readBox([&] {
        shower.showError(QStringLiteral("grifograf"), QStringLiteral("'<b>1</b>' is not a valid."));
    });
    EXPECT_EQ(seen.caption, QStringLiteral("grifograf"));
    EXPECT_EQ(seen.text, QStringLiteral("'<b>1</b>' is not a valid."));
    // Plain text format, so the <b> markup appears literally instead of as bold text.
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.detailedText, QString());
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(seen.applicationModal);
    EXPECT_TRUE(seen.closedByEscape);
}

TEST(QtMessageShower, MessageBoxHasNoIconAndOneOkButton) {
    QtMessageShower shower;
    SeenBox seen;
    bool pictures = true;
    // The plain box is no QMessageBox, so it is found with dynamic_cast.
    expectModal([](QWidget* w) { return dynamic_cast<PlainMessageBox*>(w) != nullptr; });
    QTimer::singleShot(0, [&] {
        QPointer<PlainMessageBox> box =
            dynamic_cast<PlainMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no plain message box open";
            return;
        }
        seen.caption = box->windowTitle();
        seen.text = box->textLabel()->text();
        seen.format = box->textLabel()->textFormat();
        seen.applicationModal =
            box->parentWidget() == nullptr && box->windowModality() == Qt::ApplicationModal;
        pictures = false;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // Any label with a pixmap would be an icon; pictures starts false so only such a label
            // can set it.
            pictures = pictures || !label->pixmap().isNull();
        }
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            seen.buttons << button->text();
        }
        QTest::keyClick(box, Qt::Key_Escape);
        seen.closedByEscape = box.isNull() || !box->isVisible();
        if (!seen.closedByEscape) {
            box->close();
        }
    });
    shower.showMessage(QStringLiteral("grifograf"), QStringLiteral("сюда: <b>a@b</b>"), nullptr);
    expectNoModal();
    EXPECT_EQ(seen.caption, QStringLiteral("grifograf"));
    EXPECT_EQ(seen.text, QStringLiteral("сюда: <b>a@b</b>"));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_FALSE(pictures) << "the box shows an icon";
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(seen.applicationModal);
    EXPECT_TRUE(seen.closedByEscape);
}

// The failure message of a pasted megabyte: the reporter gets it whole.
QString notAValue(const QString& quoted) {
    // The opening quote plus the 38-character tail put 39 characters around the quoted value.
    return "'" + quoted + QStringLiteral("' is not a valid floating point value.");
}

// A run of characters without a space the box shows is at most this long.
constexpr qsizetype LongestRun = 50;
// U+200B, the zero-width space, is the break place inserted into long runs; it is invisible and
// not a space.
const QChar BreakOpportunity(0x200B);

// Counts characters since the last space or break place and returns the largest count; an empty
// text gives 0.
qsizetype longestRun(const QString& text) {
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() || c == BreakOpportunity ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

QString withoutBreaks(QString text) {
    // Removing the inserted break places must give back the original text exactly.
    return text.remove(BreakOpportunity);
}

// Up to 2500 characters, a message is shown whole, a long run without a
// space given places to wrap.
TEST(MessageBoxText, OrdinaryMessagesAreShownAsTheyAreWithoutDetails) {
    // 2461 sevens plus the 39 characters around them make exactly 2500, the longest text shown
    // whole; the empty text is covered too.
    const QString cases[] = {
        QStringLiteral("Floating point division by zero."),
        notAValue(QString(64, u'7')),
        notAValue(QString(65, u'7')),
        notAValue("a" + QStringLiteral("\U0001F3B8").repeated(40)),
        QStringLiteral("Cannot create file /home/u/") + QString(300, u'x') + ".bmp.",
        notAValue(QStringLiteral("12,5 мм ab ").repeated(200)),
        notAValue(QString(2461, u'7')),
        QString(),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.size());
        const auto box = makeMessageBox(QMessageBox::Critical, "grifograf", text);
        EXPECT_EQ(withoutBreaks(box->text()).toStdString(), text.toStdString());
        // Every run longer than 50 characters must have been broken.
        EXPECT_LE(longestRun(box->text()), LongestRun);
        // No details and a single button: nothing was cut, so there is nothing to show apart.
        EXPECT_EQ(box->detailedText().toStdString(), "");
        EXPECT_EQ(box->buttons().size(), 1);
    }
    // Runs short enough are left exactly as they are.
    EXPECT_EQ(
        makeMessageBox(QMessageBox::Critical, "grifograf", notAValue(QString(48, u'7')))->text(),
        notAValue(QString(48, u'7')));
    // Confirms that the 2461-seven case sits exactly at the 2500-character limit.
    EXPECT_EQ(notAValue(QString(2461, u'7')).size(), 2500);
}

TEST(MessageBoxText, ALongTextIsShortenedInTheMiddleAndGivenWholeAsDetails) {
    // 2^19 ones followed by 2^19 twos, so the shown text proves that both the start and the end
    // are kept.
    const QString pasted = QString(1 << 19, u'1') + QString(1 << 19, u'2');
    const QString guitar = QStringLiteral("\U0001F3B8");
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {notAValue(pasted), notAValue(QString(1230, u'1') + u'…' + QString(1230, u'2'))},
        {notAValue(QString(2462, u'7')),
         notAValue(QString(1230, u'7') + u'…' + QString(1230, u'7'))},
        // The cut never splits a character written as a surrogate pair.
        {notAValue("a" + guitar.repeated(2000)),
         notAValue("a" + guitar.repeated(614) + u'…' + guitar.repeated(615))},
        {"Cannot create file /" + QString(6000, u'x') + ".bmp.",
         "Cannot create file /" + QString(1230, u'x') + u'…' + QString(1245, u'x') + ".bmp."},
    };
    for (const auto& c : cases) {
        const auto box = makeMessageBox(QMessageBox::Critical, "grifograf", c.text);
        // The middle is replaced by one ellipsis; 2462 sevens make 2501 characters, one past the
        // limit, so even that case is cut.
        EXPECT_EQ(withoutBreaks(box->text()).toStdString(), c.shown.toStdString());
        EXPECT_LE(longestRun(box->text()), LongestRun);
        // The details hold the whole original text, so nothing is lost to the cut.
        EXPECT_TRUE(box->detailedText() == c.text);
        // Plain text, so markup in a pasted value cannot render.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
    }
}

class LongTextTest : public FormFixture {};

TEST_F(LongTextTest, TheReporterGetsTheWholeMessageAndTheRealBoxShowsItShortened) {
    show();
    const QString pasted = QString(1 << 20, u'7');
    // A pasted megabyte of sevens, which is no valid scale length.
    ui.scaleLengthEdit->setText(pasted);
    ui.calculateButton->click();
    ASSERT_EQ(errors().size(), 1u);
    // The reporter's message is compared whole, not just its start.
    EXPECT_TRUE(errors()[0] == notAValue(pasted)) << "the message is not whole";

    QtMessageShower real;
    // The real box gets the very message the reporter received.
    const SeenBox seen = readBox([&] { real.showError("grifograf", errors().at(0)); });
    EXPECT_EQ(withoutBreaks(seen.text).toStdString(),
              notAValue(QString(1230, u'7') + u'…' + QString(1230, u'7')).toStdString());
    EXPECT_TRUE(seen.detailedText == notAValue(pasted)) << "the details are not the message";
    // Qt's own button, in Russian.
    EXPECT_EQ(seen.allButtons,
              (QStringList{QStringLiteral("OK"), QStringLiteral("Показать подробности...")}));
    EXPECT_TRUE(seen.closedByEscape);
}

}  // namespace
}  // namespace grifograf::test
