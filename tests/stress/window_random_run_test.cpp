// A long random run of the window: thousands of user actions drawn from a
// seed (typing and pasting into the edit boxes, picking list entries with the
// keyboard, the wheel and in the open list, calculateButton, saving the page,
// the picture and the template's CSV, the template's settings, resizing, a
// change of the decimal separator), with the window's
// invariants checked after every action, and after every step in an open list,
// against a model worked out from the texts alone.
//
// GRIFOGRAF_SEED replays a run (decimal or 0x-hex); GRIFOGRAF_ACTIONS sets
// its length. A failure names the seed, the action's index and what it did
// and the actions before it; the same seed and length give the same run:
//   GRIFOGRAF_SEED=12345 build/tests/stress/stress_tests

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtEndian>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <variant>

#include "application.h"
#include "bitmap.h"
#include "csv_file.h"
#include "exceptions.h"
#include "fake_save_dialog.h"
#include "fret_table.h"
#include "fret_table_view.h"
#include "grid_cells.h"
#include "picture_frame.h"
#include "random_input.h"
#include "saved_files.h"
#include "template_commands.h"
#include "ui_test_support.h"
#include "window_model.h"

namespace grifograf::test {
namespace {

// The seed a run uses when GRIFOGRAF_SEED is unset, empty or not a number, so a plain run of the
// suite always replays the same actions.
constexpr uint64_t DefaultSeed = 20240607;
constexpr int DefaultActions = 5000;
// The tallest bitmap that stays within Bitmap::MaxPixels at 500 pixels a row, rounded down by the
// integer division; a budget of 1,000,000 pixels, for instance, would allow 2000 rows.
constexpr int32_t BudgetRows = static_cast<int32_t>(Bitmap::MaxPixels / PictureWidth);
// Pictures taller than this cost real time to draw and to save: the run
// makes them only on purpose, a few times.
constexpr int32_t LargeRows = 20000;

// Reads an unsigned number from the environment. strtoull with base 0 takes decimal, a 0x prefix
// for hex, and a leading 0 for octal. An unset or empty variable quietly gives the fallback.
uint64_t numberFromEnvironment(const char* name, uint64_t fallback) {
    const QByteArray text = qgetenv(name);
    if (text.isEmpty()) {
        return fallback;
    }
    char* end = nullptr;
    const uint64_t value = std::strtoull(text.constData(), &end, 0);
    // Any character left after the digits, as in "12x", rejects the whole text: the test is marked
    // failed by ADD_FAILURE yet still runs on with the fallback.
    if (end == nullptr || *end != '\0') {
        ADD_FAILURE() << name << " is no number: " << text.constData();
        return fallback;
    }
    return value;
}

// The offscreen platform notes every popup it cannot raise or give the
// keyboard to; the run opens hundreds of list popups.
QtMessageHandler previousMessageHandler = nullptr;

// Drops only warnings that begin with that prefix; every other message goes on to the handler
// SetUp found installed, so this must not run before SetUp has stored it.
void dropPopupNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QStringLiteral("This plugin does not support"))) {
        return;
    }
    previousMessageHandler(type, context, message);
}

// In memory where the system has room there: every save flushes its file to
// the disk, and the run saves hundreds of them. The run's files take at most
// a few hundred megabytes.
QString folderTemplate() {
    // /dev/shm is chosen only when it is writable, reports a valid volume and has at least 1 GiB
    // (1 << 30 bytes) free; otherwise the system's temporary folder takes the run's files.
    const QString memory = QStringLiteral("/dev/shm");
    const QStorageInfo storage(memory);
    const bool roomy = QFileInfo(memory).isWritable() && storage.isValid() &&
                       storage.bytesAvailable() >= (int64_t{1} << 30);
    return (roomy ? memory : QDir::tempPath()) + QStringLiteral("/grifograf-stress-XXXXXX");
}

// Lets expectEqual stream rectangles in its messages, as "x,y wxh": QRect(8, 176, 329, 94) prints
// as "8,176 329x94".
std::ostream& operator<<(std::ostream& out, const QRect& r) {
    return out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

// Answers the template's settings dialog with what the run chose.
class ChosenSettings : public TemplateSettingsEditor {
public:
    // The answer the next edit call returns, with nullopt standing for a cancelled dialog;
    // shownSeparator keeps the separator the window passed in, for chooseTemplateSettings to
    // check.
    std::optional<TemplateSettings> next;
    std::string shownSeparator;
    std::optional<TemplateSettings> edit(const TemplateSettings&,
                                         const std::string& decimalSeparator,
                                         const std::optional<CompletedCalculation>&) override {
        shownSeparator = decimalSeparator;
        return next;
    }
};

// A box the run expects, in the order it expects it; the caption is checked apart, against
// applicationTitle.
struct ExpectedBox {
    ShownBox::Kind kind;
    QString text;
};

class WindowRandomRun : public FormFixture {
protected:
    // Both read once, when the fixture is built; the action count is cast from the unsigned value
    // to int.
    const uint64_t seed = numberFromEnvironment("GRIFOGRAF_SEED", DefaultSeed);
    const int actionCount =
        static_cast<int>(numberFromEnvironment("GRIFOGRAF_ACTIONS", DefaultActions));
    // Every random choice of the run comes from this one source, so replaying a seed needs the
    // draws to happen in the same order; a choice that skips or adds a draw shifts every action
    // after it.
    RandomSource random{seed};
    // QTemporaryDir replaces the XXXXXX with random characters and by default removes the folder
    // and its contents when the fixture is destroyed.
    QTemporaryDir dir{folderTemplate()};
    // Raw pointers to the dialogs the fixture's own members own once SetUp has moved them there;
    // the run sets each dialog's answer through these.
    FakeSaveDialog* pageDialog = nullptr;
    FakeSaveDialog* pictureDialog = nullptr;
    FakeSaveDialog* csvDialog = nullptr;
    ChosenSettings* settingsDialog = nullptr;

    // What the window must show.
    WindowState expected;
    // Grows by one entry for each box an action must make the window show; checkWindow compares it
    // with the shower's boxes position by position.
    std::vector<ExpectedBox> expectedBoxes;
    // The texts the model believes the two edit boxes hold, always read back from the edit after a
    // keyboard action rather than set to the text typed.
    QString edit1Text, edit2Text;
    // Every entry the folder must hold.
    std::set<QString> folderEntries;
    // A std::map, so the closing summary lists the tallies sorted by their keys.
    std::map<std::string, int> outcomes;  // how often each kind of thing happened
    // The tallest bitmap the model expected during the run, printed in the summary.
    int32_t largestBitmap = 0;
    // The edit box named by the last error box, while it may still be wrong.
    QLineEdit* unreadable = nullptr;
    // The inputs of the last calculation that completed, while no later one
    // has failed, and the template's settings: what the CSV is made of.
    std::optional<CalculationInputs> completed;
    TemplateSettings templateSettings;

    // Actions queued to run next, before any random one.
    std::deque<std::function<std::string()>> queued;
    // Problems found by the action's own checks, then by checkWindow.
    std::vector<std::string> pending;
    // The boxes already compared with those expected.
    size_t checkedBoxes = 0;

    // The message filter goes in first, before anything can open a popup. Each dialog's pointer is
    // taken before its unique_ptr is moved into the fixture, since the moved-from pointer is empty
    // afterwards. Any failed ASSERT_TRUE here ends SetUp at once.
    void SetUp() override {
        previousMessageHandler = qInstallMessageHandler(dropPopupNotes);
        ASSERT_TRUE(dir.isValid());
        auto page = std::make_unique<FakeSaveDialog>();
        auto picture = std::make_unique<FakeSaveDialog>();
        pageDialog = page.get();
        pictureDialog = picture.get();
        saveDialog = std::move(page);
        savePictureDialog = std::move(picture);
        auto csv = std::make_unique<FakeSaveDialog>();
        csvDialog = csv.get();
        templateDialogs.csv = std::move(csv);
        auto settings = std::make_unique<ChosenSettings>();
        settingsDialog = settings.get();
        templateDialogs.settings = std::move(settings);
        // Names that exist as a folder, and files no one may write.
        for (const char* name : {"blocked.html", "blocked.bmp", "blocked.csv"}) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(name));
            folderEntries.insert(name);
        }
        // Files holding "keep" with every write permission removed: a save onto "locked" must
        // fail, and the end of the test checks that the content is still "keep".
        for (const char* name : {"locked.html", "locked.bmp", "locked.csv"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep");
            file.close();
            ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
            folderEntries.insert(name);
        }
    }

    // Puts the earlier message handler back before the base class tears the window down.
    void TearDown() override {
        qInstallMessageHandler(previousMessageHandler);
        FormFixture::TearDown();
    }

    // --- the model's side of a calculation ---------------------------------

    // Whether the calculation fails, and so shows an error box.
    bool calculated() {
        // The edit texts come from the model, while the list texts come from the widgets
        // themselves, since list actions change them before calling this; the separator is the
        // fixture's current one.
        const CalculationInputs inputs{edit1Text, edit2Text, ui.fretCountList->currentText(),
                                       ui.stringCountList->currentText(),
                                       QString::fromStdString(separator)};
        ++outcomes["calculations"];
        const std::optional<CalculationFailure> failure = applyCalculation(inputs, expected);
        // Each calculation forgets the edit box named by an earlier error; only a failure whose
        // text ends in "floating point value." names one again, so the next random action can put
        // it right.
        unreadable = nullptr;
        // A failure drops the kept calculation, so a CSV save after it must be refused until a
        // calculation completes again.
        completed = failure ? std::nullopt : std::optional<CalculationInputs>(inputs);
        if (failure) {
            expectedBoxes.push_back({ShownBox::Error, failure->text});
            // Indexed by CalculationFailure::Step, so the strings must stay in the enum's order:
            // ScaleLength 0, IntervalCoef 1, Rows 2, Picture 3.
            static const char* const steps[] = {"M", "K", "rows", "picture"};
            const bool reading = failure->text.endsWith(QStringLiteral("floating point value."));
            // The tally key reads, for instance, "K: unreadable" for a coefficient that did not
            // read, or "rows: " followed by the whole error text.
            ++outcomes[std::string(steps[failure->step]) + ": " +
                       (reading ? std::string("unreadable") : failure->text.toStdString())];
            if (reading) {
                unreadable = failure->step == CalculationFailure::ScaleLength ? ui.scaleLengthEdit
                                                                              : ui.intervalCoefEdit;
            }
        }
        largestBitmap = std::max(largestBitmap, expected.bitmapHeight);
        return failure.has_value();
    }

    // --- actions -------------------------------------------------------------

    static void typeText(QWidget* widget, const QString& text) {
        // One key event per code point, with Key_unknown and the character as its text, so a
        // character outside the Basic Multilingual Plane goes in one event as a surrogate pair;
        // "日本" makes two events.
        for (const char32_t c : text.toUcs4()) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                                Qt::NoModifier);
        }
    }

    // Draws up to 20 scale lengths and keeps the first one that either does not read or gives a
    // picture outside the large-yet-drawable band, LargeRows+1 to BudgetRows. A text giving 15000
    // rows passes at once; one giving 30000 rows within the budget is drawn again. After 20 misses
    // it falls back to a numberText draw.
    QString edit1Candidate() {
        const QString sep = QString::fromStdString(separator);
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QString text = scaleLengthText(random, sep);
            const std::optional<int32_t> rows = pictureRowsOf(text, sep);
            if (!rows || *rows <= LargeRows || *rows > BudgetRows) {
                return text;
            }
        }
        return numberText(random, sep, 2000, false);
    }

    // The text is drawn before the switch, even for the cases that never use it, so every edit
    // action takes the same draws from the source before choosing. Of the 12 outcomes, 0 and 1
    // paste, 2 appends, 3 deletes, 4 clears, and 5 to 11 type over the selection.
    std::string editAction(QLineEdit* edit, QString& model, bool scale) {
        const QString sep = QString::fromStdString(separator);
        const QString text = scale ? edit1Candidate() : intervalCoefText(random, sep);
        const std::string name = scale ? "scaleLengthEdit" : "intervalCoefEdit";
        std::string what;
        switch (random.below(12)) {
            case 0:
            case 1:
                QGuiApplication::clipboard()->setText(text);
                // Ctrl+A selects the whole text, so the paste replaces it rather than inserting at
                // the cursor.
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                what = "paste over " + name + ": ";
                break;
            case 2: {
                // A few characters more at the end, unless that makes a large picture.
                const QString suffix = text.left(3);
                const std::optional<int32_t> rows = pictureRowsOf(model + suffix, sep);
                if (scale && rows && *rows > LargeRows && *rows <= BudgetRows) {
                    return "leave " + name + " as it is";
                }
                QTest::keyClick(edit, Qt::Key_End);
                typeText(edit, suffix);
                what = "type at the end of " + name + ": ";
                model = edit->text();
                return what + printable(suffix);
            }
            case 3: {
                // One to three Backspaces from the end; the model is read back afterwards, so an
                // edit shorter than the count ends up empty.
                const int count = random.between(1, 3);
                QTest::keyClick(edit, Qt::Key_End);
                for (int i = 0; i < count; ++i) {
                    QTest::keyClick(edit, Qt::Key_Backspace);
                }
                model = edit->text();
                return "backspace " + std::to_string(count) + " in " + name;
            }
            case 4:
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_Delete);
                model = edit->text();
                return "clear " + name;
            default:
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                typeText(edit, text);
                what = "type over " + name + ": ";
        }
        model = edit->text();
        return what + printable(text) + " (stands as " + printable(model) + ")";
    }

    std::string typeScaleLength(const QString& text) {
        QTest::keyClick(ui.scaleLengthEdit, Qt::Key_A, Qt::ControlModifier);
        typeText(ui.scaleLengthEdit, text);
        edit1Text = ui.scaleLengthEdit->text();
        return "type over scaleLengthEdit: " + printable(text);
    }

    std::string typeIntervalCoef(const QString& text) {
        QTest::keyClick(ui.intervalCoefEdit, Qt::Key_A, Qt::ControlModifier);
        typeText(ui.intervalCoefEdit, text);
        edit2Text = ui.intervalCoefEdit->text();
        return "type over intervalCoefEdit: " + printable(text);
    }

    // Space on the focused button and a mouse click must each make exactly one calculation; the
    // model applies it after the press.
    std::string pressButton1() {
        if (random.chance(100)) {
            QTest::keyClick(ui.calculateButton, Qt::Key_Space);
            calculated();
            return "press Space on calculateButton";
        }
        QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
        calculated();
        return "click calculateButton";
    }

    // Changes a list's selection as a user does; each change is one calculation.
    std::string listAction(QComboBox* list, const std::string& name) {
        const int kind = static_cast<int>(random.below(10));
        if (kind >= 8) {
            return openListAction(list, name);
        }
        const int before = list->currentIndex();
        std::string what;
        if (kind < 6) {
            const auto& [key, keyName] = random.pick(listKeys());
            QTest::keyClick(list, key);
            what = std::string("press ") + keyName + " on " + name;
        } else {
            const int delta = random.chance(500) ? 120 : -120;
            const QPointF at = QRectF(list->rect()).center();
            QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
            what = std::string("turn the wheel ") + (delta > 0 ? "up" : "down") + " on " + name;
        }
        // Only a change of the selected entry counts as a calculation: Home on the first entry, or
        // Down on the last, leaves the index unchanged and the model untouched.
        if (list->currentIndex() != before) {
            calculated();
        }
        return what + " (now " + list->currentText().toStdString() + ")";
    }

    // Down and Up are listed twice, so random.pick draws each of them with probability 2/8,
    // against 1/8 for Home, End, PageDown and PageUp.
    static const std::vector<std::pair<Qt::Key, const char*>>& listKeys() {
        static const std::vector<std::pair<Qt::Key, const char*>> keys = {
            {Qt::Key_Down, "Down"},
            {Qt::Key_Down, "Down"},
            {Qt::Key_Up, "Up"},
            {Qt::Key_Up, "Up"},
            {Qt::Key_Home, "Home"},
            {Qt::Key_End, "End"},
            {Qt::Key_PageDown, "PageDown"},
            {Qt::Key_PageUp, "PageUp"},
        };
        return keys;
    }

    // Opened with F4 and moved through with the keys: every move of the
    // selection is a change and a calculation at once, checked while the list
    // is still open. Then Enter or a click on the highlighted entry closes it
    // with nothing more, a click on another entry is one more change, and Esc
    // closes it keeping the selection the steps made. A step whose
    // calculation fails closes the list before its error box shows.
    std::string openListAction(QComboBox* list, const std::string& name) {
        QTest::keyClick(list, Qt::Key_F4);
        QAbstractItemView* view = list->view();
        std::string what = "open " + name + ", press";
        const int steps = random.between(0, 4);
        for (int i = 0; i < steps; ++i) {
            const int before = list->currentIndex();
            const auto& [key, keyName] = random.pick(listKeys());
            QTest::keyClick(view, key);
            what += std::string(" ") + keyName;
            ++outcomes["open list: steps"];
            if (list->currentIndex() != before && calculated()) {
                checkWindow();
                return what + ", the error box closed the list (now " +
                       list->currentText().toStdString() + ")";
            }
            checkWindow(list);
            if (list->currentIndex() != view->currentIndex().row()) {
                pending.push_back("the open list highlights another entry than the one selected");
            }
        }
        // Of ten outcomes, 0 to 4 press Enter, 5 and 6 press Esc, 7 clicks the selected entry, and
        // 8 and 9 click any entry in sight. Enter and Esc add no calculation here, since the steps
        // already applied theirs.
        const int close = static_cast<int>(random.below(10));
        if (close < 5) {
            QTest::keyClick(view, Qt::Key_Return);
            what += ", then Enter";
        } else if (close < 7) {
            QTest::keyClick(view, Qt::Key_Escape);
            what += ", then Esc";
        } else {
            // An entry in sight: the highlighted one, or another.
            const int first = view->indexAt(QPoint(0, 0)).row();
            const int shown = std::min(list->count() - first, list->maxVisibleItems());
            const int row =
                close < 8 ? list->currentIndex()
                          : first + static_cast<int>(random.below(static_cast<uint64_t>(shown)));
            const QModelIndex index = view->model()->index(row, 0);
            const int before = list->currentIndex();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(index).center());
            what += ", then click " + view->model()->data(index).toString().toStdString();
            ++outcomes[row == before ? "open list: clicks on the selection"
                                     : "open list: clicks on another entry"];
            // The clicked row must become the selection, and only a changed selection makes one
            // more calculation.
            if (list->currentIndex() != row) {
                pending.push_back("the click did not select the entry clicked");
            }
            if (list->currentIndex() != before) {
                calculated();
            }
        }
        return what + " (now " + list->currentText().toStdString() + ")";
    }

    enum class Target { Folder, Cancel, MissingFolder, Blocked, Locked };

    // The dialog's answer for a save, and the file it names once the extension is on.
    std::pair<std::optional<QString>, std::string> saveAnswer(Target& target) {
        static const std::vector<QString> names = {
            QStringLiteral("frets"),   QStringLiteral("таблица"),  QStringLiteral("a b"),
            QStringLiteral("x.html"),  QStringLiteral("neck.bmp"), QStringLiteral("дом&<>"),
            QStringLiteral(".hidden"), QStringLiteral("1"),        QStringLiteral("it's"),
            QStringLiteral("日本"),
        };
        const int kind = static_cast<int>(random.below(100));
        target = kind < 70   ? Target::Folder
                 : kind < 82 ? Target::Cancel
                 : kind < 92 ? Target::MissingFolder
                 : kind < 96 ? Target::Blocked
                             : Target::Locked;
        switch (target) {
            case Target::Cancel:
                return {std::nullopt, "cancel"};
            case Target::MissingFolder:
                return {dir.filePath("missing/" + random.pick(names)), "into a missing folder"};
            case Target::Blocked:
                return {dir.filePath("blocked"), "onto a folder"};
            case Target::Locked:
                return {dir.filePath("locked"), "onto a read-only file"};
            default:
                break;
        }
        const QString name = random.pick(names);
        return {dir.filePath(name), "as " + printable(name)};
    }

    // The error box for a save whose file cannot be made, with the full path including its
    // extension and a closing period.
    void expectCannotCreate(const QString& path) {
        expectedBoxes.push_back({ShownBox::Error, "Cannot create file " + path + "."});
        ++outcomes["save refused"];
    }

    // The dialog's answer must be set before the action triggers, since the action asks the dialog
    // during the trigger. A cancel expects no box and no file; a refused target expects an error
    // box and leaves the folder as it was; a saved page adds its name to the folder, where saving
    // a name twice keeps one entry.
    std::string savePage() {
        Target target;
        const auto [answer, what] = saveAnswer(target);
        pageDialog->answer(answer);
        ui.saveTableAction->trigger();
        if (!answer) {
            return "save the page: " + what;
        }
        const QString path = *answer + ".html";
        if (target != Target::Folder) {
            expectCannotCreate(path);
            return "save the page " + what;
        }
        folderEntries.insert(QFileInfo(path).fileName());
        ++outcomes["pages saved"];
        checkPage(path);
        return "save the page " + what;
    }

    // A page save takes the place of a picture save while the bitmap is taller than LargeRows, so
    // a drawing near the budget is never written to disk.
    std::string savePicture() {
        // A picture near the budget would be a quarter-gigabyte file.
        if (expected.bitmapHeight > LargeRows) {
            return savePage();
        }
        Target target;
        const auto [answer, what] = saveAnswer(target);
        pictureDialog->answer(answer);
        ui.savePictureAction->trigger();
        // The order of cases matters: a cancel or a window with no picture yet expects nothing at
        // all, and an empty picture is refused before any path is considered, so even a locked or
        // blocked target then gives the empty-picture box.
        if (!answer || !expected.hasPicture) {
            return "save the picture: " + what;
        }
        if (expected.bitmapHeight == 0) {
            expectedBoxes.push_back(
                {ShownBox::Error, QStringLiteral("Cannot save an empty picture.")});
            ++outcomes["empty picture refused"];
            return "save the empty picture " + what;
        }
        const QString path = *answer + ".bmp";
        if (target != Target::Folder) {
            expectCannotCreate(path);
            return "save the picture " + what;
        }
        folderEntries.insert(QFileInfo(path).fileName());
        ++outcomes["pictures saved"];
        checkPicture(path);
        return "save the picture " + what;
    }

    // The template's CSV of the calculation kept, or the error box's text
    // refusing it: worked out from that calculation's inputs alone.
    std::variant<QByteArray, QString> expectedCsv() const {
        if (!completed) {
            return QStringLiteral("There is no complete calculation to save.");
        }
        const grifograf::CalculationInputs inputs{
            completed->scaleLength.toStdString(), completed->intervalCoef.toStdString(),
            completed->fretCount.toStdString(), completed->stringCount.toStdString()};
        const std::string sep = completed->separator.toStdString();
        GridCells table(TableColumns, InitialTableRows);
        FretSpacing spacing{};
        const FretCalcResult result = CalcFretTable(inputs, sep, table, spacing);
        try {
            const TemplateGeometry geometry =
                buildTemplate(completedCalculation(result, inputs, sep), templateSettings);
            return QByteArray::fromStdString(templateCsv(geometry));
        } catch (const ETemplateError& e) {
            return QString::fromStdString(errorBoxText(e.message()));
        }
    }

    // A refusal comes before the save dialog opens, so no answer is drawn from the source and the
    // dialog is left untouched; the refusal's tally key keeps only its first 40 characters.
    std::string saveCsv() {
        const auto wanted = expectedCsv();
        if (const QString* refusal = std::get_if<QString>(&wanted)) {
            // Refused before the dialog opens.
            ui.saveTemplateCsvAction->trigger();
            expectedBoxes.push_back({ShownBox::Error, *refusal});
            ++outcomes["csv refused: " + refusal->left(40).toStdString()];
            return "save the csv: refused";
        }
        Target target;
        const auto [answer, what] = saveAnswer(target);
        csvDialog->answer(answer);
        ui.saveTemplateCsvAction->trigger();
        if (!answer) {
            return "save the csv: " + what;
        }
        // The CSV path is worked out by templateFileName, unlike the page and picture paths, which
        // have their extension appended by hand.
        const QString path = templateFileName(*answer, u".csv");
        if (target != Target::Folder) {
            expectCannotCreate(path);
            return "save the csv " + what;
        }
        folderEntries.insert(QFileInfo(path).fileName());
        ++outcomes["csvs saved"];
        if (contentOf(path) != std::get<QByteArray>(wanted)) {
            pending.push_back("the csv differs from the calculation kept");
        }
        return "save the csv " + what;
    }

    // A cancel keeps the settings the model holds. The zero slot width is listed twice, so
    // random.pick draws it twice as often as any other width.
    std::string chooseTemplateSettings() {
        if (random.chance(200)) {
            settingsDialog->next = std::nullopt;
            ui.templateSettingsAction->trigger();
            return "cancel the template settings";
        }
        // Slots that fit and slots too wide; a board that narrows to nothing.
        static const std::vector<double> slotWidths = {0, 0, 0.5, 2.5, 30};
        static const std::vector<double> endWidths = {56, 60, 0.5};
        TemplateSettings chosen;
        chosen.slotWidth = random.pick(slotWidths);
        chosen.endWidth = random.pick(endWidths);
        chosen.units = random.chance(500) ? LengthUnit::Inches : LengthUnit::Millimetres;
        settingsDialog->next = chosen;
        ui.templateSettingsAction->trigger();
        // The dialog must have been shown the run's current separator, as the window knows it
        // after any change of separator.
        expectEqual("the separator the settings are shown with", settingsDialog->shownSeparator,
                    separator);
        // The model takes the new settings only after the trigger, and the units drawn change what
        // expectedCsv builds, though the action's description leaves them out.
        templateSettings = chosen;
        return "set the template's slot width " + std::to_string(chosen.slotWidth) +
               ", end width " + std::to_string(chosen.endWidth);
    }

    // Tiny sizes, from 1x1 up to 150x120, drive the client area below the anchored controls'
    // margins, where checkWindow's expected sizes clamp at zero.
    std::string resizeWindow() {
        const bool tiny = random.chance(80);
        const QSize size = tiny ? QSize(random.between(1, 150), random.between(1, 120))
                                : QSize(random.between(300, 1400), random.between(200, 1000));
        form->resize(size);
        return "resize the window to " + std::to_string(size.width()) + "x" +
               std::to_string(size.height());
    }

    // The comma and the full stop are listed twice, so each is drawn twice as often as the third
    // separator. Changing it calculates nothing in the model, so the window's rows and picture
    // must stay as they are.
    std::string changeSeparator() {
        static const std::vector<std::string> separators = {",", ",", ".", ".", "\u066b"};
        separator = random.pick(separators);
        // The new separator reaches the window only through this LocaleChange event sent straight
        // to the form.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(form.get(), &change);
        return "change the decimal separator to " + printable(QString::fromStdString(separator));
    }

    // The About command must show a message box, not an error box, carrying the contact text.
    std::string about() {
        ui.aboutAction->trigger();
        expectedBoxes.push_back(
            {ShownBox::Message, QStringLiteral("Все вопросы о работе программы присылать сюда: ") +
                                    QString::fromUtf8(GRIFOGRAF_CONTACT)});
        return "choose the About command";
    }

    // The model expects nothing from these keys, so checkWindow afterwards requires the edit
    // texts, row count, last row, picture and boxes to be just as they were before.
    std::string keysElsewhere() {
        switch (random.below(3)) {
            case 0:
                QTest::keyClick(ui.scaleLengthEdit, Qt::Key_Return);
                return "press Enter in scaleLengthEdit";
            case 1:
                QTest::keyClick(ui.intervalCoefEdit, Qt::Key_Return);
                return "press Enter in intervalCoefEdit";
            default:
                QTest::keyClicks(ui.fretTable, "12,a");
                QTest::keyClick(ui.fretTable, Qt::Key_Down);
                QTest::keyClick(ui.fretTable, Qt::Key_Delete);
                return "type into the grid";
        }
    }

    // An error box about a text raises the chance that the next action edits that same edit box;
    // std::exchange clears the mark, so one error leads to that follow-up at most once.
    std::string randomAction() {
        // After an error box about a text, a person mostly puts that text right.
        if (unreadable != nullptr && random.chance(500)) {
            QLineEdit* edit = std::exchange(unreadable, nullptr);
            return edit == ui.scaleLengthEdit ? editAction(ui.scaleLengthEdit, edit1Text, true)
                                              : editAction(ui.intervalCoefEdit, edit2Text, false);
        }
        // Of 1000 outcomes: 0 to 209 edit scaleLengthEdit, 210 to 339 intervalCoefEdit, 340 to 489
        // fretCountList, 490 to 569 stringCountList, 570 to 769 the button, then saving the page
        // (45) and the picture (35), resizing (60), the separator (15), About (10), the CSV (20),
        // the settings (7) and, for the last 38, the keys elsewhere.
        const int roll = static_cast<int>(random.below(1000));
        if (roll < 210) {
            return editAction(ui.scaleLengthEdit, edit1Text, true);
        }
        if (roll < 340) {
            return editAction(ui.intervalCoefEdit, edit2Text, false);
        }
        if (roll < 490) {
            return listAction(ui.fretCountList, "fretCountList");
        }
        if (roll < 570) {
            return listAction(ui.stringCountList, "stringCountList");
        }
        if (roll < 770) {
            return pressButton1();
        }
        if (roll < 815) {
            return savePage();
        }
        if (roll < 850) {
            return savePicture();
        }
        if (roll < 910) {
            return resizeWindow();
        }
        if (roll < 925) {
            return changeSeparator();
        }
        if (roll < 935) {
            return about();
        }
        if (roll < 955) {
            return saveCsv();
        }
        if (roll < 962) {
            return chooseTemplateSettings();
        }
        return keysElsewhere();
    }

    // Scale lengths at the bitmap's budget, each drawn once with a coefficient that reads.
    void queueBudgetProbe(bool fits) {
        queued.push_back([this, fits] {
            return typeScaleLength(
                scaleLengthNearBudget(random, QString::fromStdString(separator), fits));
        });
        queued.push_back([this] {
            return typeIntervalCoef(QStringLiteral("1") + QString::fromStdString(separator) +
                                    QStringLiteral("05946"));
        });
        queued.push_back([this] { return pressButton1(); });
    }

    // Queued actions come before any random one. Once the model's scale length gives a picture
    // between LargeRows and BudgetRows, as after a probe that fits, the very next action types a
    // modest one in its place.
    std::string nextAction() {
        if (!queued.empty()) {
            const auto action = queued.front();
            queued.pop_front();
            return action();
        }
        const std::optional<int32_t> rows =
            pictureRowsOf(edit1Text, QString::fromStdString(separator));
        if (rows && *rows > LargeRows && *rows <= BudgetRows) {
            // Back to a modest scale length before anything draws the large picture again.
            return typeScaleLength(
                numberText(random, QString::fromStdString(separator), 2000, false));
        }
        return randomAction();
    }

    // --- checks ----------------------------------------------------------------

    void checkPage(const QString& path) {
        const std::optional<QStringList> page = decodePage(contentOf(path));
        if (!page) {
            pending.push_back("the page is not Windows-1251 lines each ending in CR LF");
            return;
        }
        const QStringList& lines = *page;
        const int frets = ui.fretCountList->currentText().toInt();
        if (lines.size() != 9 + 2 * frets) {
            pending.push_back("the page has " + std::to_string(lines.size()) + " lines for " +
                              std::to_string(frets) + " frets");
            return;
        }
        for (const QString& line : lines) {
            if (line.contains(u'\r') || line.contains(u'\n')) {
                pending.push_back("a page line holds a lone line break");
            }
        }
        const QStringList head = pageHead(edit1Text, edit2Text, ui.fretCountList->currentText(),
                                          ui.stringCountList->currentText());
        for (qsizetype i = 0; i < head.size(); ++i) {
            if (lines[i] != head[i]) {
                pending.push_back("page line " + std::to_string(i) + " is " + printable(lines[i]) +
                                  ", not " + printable(head[i]));
            }
        }
        for (int row = 1; row <= frets; ++row) {
            const QString number = pageText(QString::fromStdString(ui.fretTable->cellText(0, row)));
            const QString distance =
                pageText(QString::fromStdString(ui.fretTable->cellText(1, row)));
            if (lines[6 + 2 * row] != "<tr><td>" + number + "</td>" ||
                lines[7 + 2 * row] != "<td>" + distance + "</td></tr>") {
                pending.push_back("the page's row " + std::to_string(row) +
                                  " differs from the grid");
                return;
            }
        }
        if (lines.last() != QStringLiteral("</table>")) {
            pending.push_back("the page does not end with </table>");
        }
    }

    // The file must be a 54-byte header plus 4 bytes a pixel, or empty for an empty bitmap: a 500
    // by 300 picture gives 54 + 600000 = 600054 bytes. The size is checked first, so the header
    // fields read next are always inside the file.
    void checkPicture(const QString& path) {
        const Bitmap& bitmap = *ui.pictureView->image().drawnBitmap();
        const QByteArray bytes = contentOf(path);
        const qsizetype size =
            bitmap.hasPixels() ? 54 + qsizetype{4} * bitmap.width() * bitmap.height() : 0;
        if (bytes.size() != size) {
            pending.push_back("the picture file has " + std::to_string(bytes.size()) +
                              " bytes, not " + std::to_string(size));
            return;
        }
        if (size == 0) {
            return;
        }
        // Reads a little-endian 32-bit field at a byte offset: 18 holds the width and 22 the
        // height.
        auto field = [&](int offset) {
            return static_cast<int32_t>(qFromLittleEndian<uint32_t>(bytes.constData() + offset));
        };
        if (!bytes.startsWith("BM") || field(18) != bitmap.width() ||
            field(22) != bitmap.height()) {
            pending.push_back("the picture file's header does not give the bitmap's size");
            return;
        }
        // Rows bottom row first, each pixel blue, green, red, 0: on a
        // little-endian machine the bitmap's own memory.
        static_assert(std::endian::native == std::endian::little);
        const size_t rowBytes = size_t{4} * static_cast<size_t>(bitmap.width());
        for (int32_t y = 0; y < bitmap.height(); ++y) {
            // The file keeps its rows bottom row first, so bitmap row y sits at file row height −
            // 1 − y: with 300 rows, row 0 starts at byte 54 + 299 × 2000.
            const char* row = bytes.constData() + 54 + (bitmap.height() - 1 - y) * rowBytes;
            if (std::memcmp(row, bitmap.scanLine(y), rowBytes) != 0) {
                pending.push_back("the picture file differs from the bitmap in row " +
                                  std::to_string(y));
                return;
            }
        }
    }

    // Records a mismatch instead of asserting, so every problem an action causes is gathered and
    // reported together; both types must be streamable, which is why QRect has its own operator.
    template <typename A, typename B>
    void expectEqual(const char* what, const A& actual, const B& wanted) {
        if (!(actual == wanted)) {
            std::ostringstream out;
            out << what << " is " << actual << ", not " << wanted;
            pending.push_back(out.str());
        }
    }

    // Where a list is open, its popup is the one popup open.
    void checkWindow(QComboBox* openList = nullptr) {
        MainWindow& f = *form;
        // The boxes shown: exactly those expected, in order.
        if (shower.boxes.size() != expectedBoxes.size()) {
            std::string shown;
            for (size_t i = expectedBoxes.size(); i < shower.boxes.size(); ++i) {
                shown += " \"" + printable(shower.boxes[i].text) + "\"";
            }
            pending.push_back(std::to_string(shower.boxes.size()) + " boxes shown, " +
                              std::to_string(expectedBoxes.size()) + " expected;" + shown);
            if (shower.boxes.size() < expectedBoxes.size()) {
                pending.push_back("the missing box: " + printable(expectedBoxes.back().text));
            }
        } else {
            for (; checkedBoxes < shower.boxes.size(); ++checkedBoxes) {
                const ShownBox& box = shower.boxes[checkedBoxes];
                const ExpectedBox& wanted = expectedBoxes[checkedBoxes];
                if (box.kind != wanted.kind || box.text != wanted.text ||
                    box.caption != applicationTitle()) {
                    pending.push_back("the box says \"" + printable(box.text) + "\", not \"" +
                                      printable(wanted.text) + "\"");
                }
            }
        }
        // Any message or box reaching the application's reporter means a failure got past the
        // window's own handling.
        expectEqual("failures escaping to the application",
                    applicationReporter().messages.size() + applicationReporter().shown.size(),
                    size_t{0});
        QWidget* const popup = openList != nullptr ? openList->view()->window() : nullptr;
        if (QApplication::activeModalWidget() != nullptr ||
            QApplication::activePopupWidget() != popup) {
            pending.push_back(popup != nullptr ? "the list's popup is not the one open"
                                               : "a modal window or a popup is open");
        }

        expectEqual("scaleLengthEdit's text", printable(ui.scaleLengthEdit->text()),
                    printable(edit1Text));
        expectEqual("intervalCoefEdit's text", printable(ui.intervalCoefEdit->text()),
                    printable(edit2Text));

        // The grid's model holds one row fewer than the count with the header, clamped at zero: 13
        // rows expected means 12 model rows.
        expectEqual("the row count", ui.fretTable->rowCountWithHeader(), expected.rows);
        expectEqual("the rows the grid shows", ui.fretTable->model()->rowCount(),
                    std::max(expected.rows - 1, 0));
        if (expected.lastRow) {
            expectEqual("the last row's number", ui.fretTable->cellText(0, expected.lastRow->row),
                        expected.lastRow->number);
            expectEqual("the last row's distance", ui.fretTable->cellText(1, expected.lastRow->row),
                        expected.lastRow->distance);
        }

        const Image& image = ui.pictureView->image();
        expectEqual("the picture's width", image.width(), expected.imageWidth);
        expectEqual("the picture's height", image.height(), expected.imageHeight);
        expectEqual("the image control's width", ui.pictureView->width(),
                    widgetExtent(expected.imageWidth));
        expectEqual("the image control's height", ui.pictureView->height(),
                    widgetExtent(expected.imageHeight));
        // The scrolled widget must be 11 larger than the image in each direction; the extent is
        // widened to 64 bits before adding, so a height near the int32 limit cannot overflow.
        expectEqual("the scrolled width", ui.pictureFrame->widget()->width(),
                    widgetExtent(11 + int64_t{expected.imageWidth}));
        expectEqual("the scrolled height", ui.pictureFrame->widget()->height(),
                    widgetExtent(11 + int64_t{expected.imageHeight}));
        expectEqual("a bitmap made", image.drawnBitmap() != nullptr, expected.hasPicture);
        if (image.drawnBitmap() != nullptr) {
            expectEqual("the bitmap's width", image.drawnBitmap()->width(), PictureWidth);
            expectEqual("the bitmap's height", image.drawnBitmap()->height(),
                        expected.bitmapHeight);
        }

        // Anchored controls keep their distances to the client area's edges.
        const QSize client = f.centralWidget()->size();
        // With an 800x600 client area, pictureFrame must stand at 344,16 sized 448x554, fretTable
        // at 8,176 sized 329x394, and exitButton at 716,572; the frame and grid clamp at zero, the
        // button's place does not.
        expectEqual(
            "pictureFrame's place", ui.pictureFrame->geometry(),
            QRect(344, 16, std::max(0, client.width() - 352), std::max(0, client.height() - 46)));
        expectEqual("fretTable's place", ui.fretTable->geometry(),
                    QRect(8, 176, 329, std::max(0, client.height() - 206)));
        expectEqual("exitButton's place", ui.exitButton->geometry(),
                    QRect(client.width() - 84, client.height() - 28, 75, 25));

        // Hidden and system entries are listed too, so a file such as ".hidden.html" counts, and
        // any file a refused save left behind shows up as an extra entry.
        const QStringList entries =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        const std::set<QString> found(entries.begin(), entries.end());
        if (found != folderEntries) {
            pending.push_back("the folder holds " + entries.join(u' ').toStdString());
        }
    }
};

// The seed is printed before anything runs, so even a crash leaves a way to replay the run.
TEST_F(WindowRandomRun, KeepsItsInvariantsThroughASeededRandomRun) {
    std::cout << "[ seed     ] GRIFOGRAF_SEED=" << seed << " GRIFOGRAF_ACTIONS=" << actionCount
              << std::endl;
    const auto start = std::chrono::steady_clock::now();

    // The model starts from the edit boxes' initial texts and applies one calculation after show,
    // so the window must have made one by then for the first check to pass.
    create();
    edit1Text = ui.scaleLengthEdit->text();
    edit2Text = ui.intervalCoefEdit->text();
    show();
    calculated();
    checkWindow();
    // A problem on showing stops the test at once, reporting only the first.
    ASSERT_TRUE(pending.empty()) << "seed " << seed << ", on showing the window: " << pending[0];

    // The budget probes at places of the seed's choosing, one within and one beyond.
    std::map<int, bool> probes;
    // Runs of fewer than 100 actions get no probes. Otherwise one probe that fits falls between
    // index 10 and half − 10 and one beyond the budget between half and actionCount − 10: for 5000
    // actions, 10 to 2490 and 2500 to 4990, so the two never share an index.
    if (actionCount >= 100) {
        const int half = actionCount / 2;
        probes[random.between(10, half - 10)] = true;
        probes[random.between(half, actionCount - 10)] = false;
    }

    std::deque<std::string> recent;
    for (int index = 0; index < actionCount; ++index) {
        // A probe queued here runs its three actions starting with this very index.
        if (const auto probe = probes.find(index); probe != probes.end()) {
            queueBudgetProbe(probe->second);
        }
        const std::string description = nextAction();
        // Events the action posted are delivered before the check, so the window is compared in
        // its settled state.
        QCoreApplication::processEvents();
        checkWindow();
        recent.push_back(std::to_string(index) + ": " + description);
        // Only the last eight descriptions are kept, for the trail printed on failure.
        if (recent.size() > 8) {
            recent.pop_front();
        }
        // The first action that leaves any problem ends the test, naming the seed, the index,
        // every problem found and the trail of actions before it.
        if (!pending.empty()) {
            std::string trail;
            for (const std::string& line : recent) {
                trail += "\n  " + line;
            }
            std::string found;
            for (const std::string& problem : pending) {
                found += "\n  " + problem;
            }
            FAIL() << "seed " << seed << ", action " << index << " of " << actionCount << ": "
                   << description << found << "\nthe last actions:" << trail;
        }
    }
    // The read-only files must still hold "keep" after every refused save onto them.
    for (const char* name : {"locked.html", "locked.bmp", "locked.csv"}) {
        EXPECT_EQ(contentOf(dir.filePath(name)), QByteArray("keep")) << name;
    }

    // The summary line lists the tallies in key order and the tallest bitmap the model expected.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::cout << "[ run      ] " << actionCount << " actions in " << elapsed.count() << " s";
    for (const auto& [what, count] : outcomes) {
        std::cout << "; " << what << " " << count;
    }
    std::cout << "; the tallest bitmap " << largestBitmap << " rows" << std::endl;
}

}  // namespace
}  // namespace grifograf::test
