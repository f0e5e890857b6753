// What the window's events run: the first calculation on show, recalculation
// on every selection change and on calculateButton, the About box, "выход", and the
// failures of the calculation as the error box shows them.

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <set>

#include "application.h"
#include "fret_table_view.h"
#include "picture_frame.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

// The column-2 texts of the 21 fret rows for the default inputs, with a comma as the separator;
// later tests compare prefixes of it and use it to show that a failure left the table as it was.
const std::vector<std::string> DefaultDistances = {
    "36,4",  "70,7",  "103,0", "133,6", "162,5", "189,7", "215,4",
    "239,7", "262,6", "284,2", "304,6", "323,8", "342,0", "359,2",
    "375,4", "390,6", "405,1", "418,7", "431,5", "443,7", "455,1"};

class CommandTest : public FormFixture {
protected:
    // Reads column c from row fromRow through toRow inclusive; row 0 is the header, so rows 1 to
    // 21 are the frets.
    std::vector<std::string> column(int c, int fromRow, int toRow) const {
        std::vector<std::string> texts;
        for (int r = fromRow; r <= toRow; ++r) {
            texts.push_back(ui.fretTable->cellText(c, r));
        }
        return texts;
    }
    // Every completed or failed-late calculation rewrites cell (1, 1) or the
    // row count; counting the rewrites of cell (1, 1) counts calculations
    // that reached their first row.
    std::unique_ptr<QSignalSpy> spyCalculations() {
        return std::make_unique<QSignalSpy>(ui.fretTable->model(),
                                            &QAbstractItemModel::dataChanged);
    }
    // cellText row 1 is model row 0, so this matches announcements whose first index is the first
    // fret's distance cell; a range starting at any other cell is not counted.
    static int calculations(const QSignalSpy& spy) {
        int count = 0;
        for (const QList<QVariant>& call : spy) {
            const auto index = call.at(0).value<QModelIndex>();
            count += index.row() == 0 && index.column() == 1 ? 1 : 0;
        }
        return count;
    }
    // Picks an entry of an open drop-down list with the mouse, as a user does.
    static void pickWithMouse(QComboBox* list, const QString& entry) {
        // The popup must be open before visualRect gives a position inside it.
        list->showPopup();
        QAbstractItemView* view = list->view();
        const QModelIndex index = view->model()->index(list->findText(entry), 0);
        view->scrollTo(index);
        // Waiting past the double-click interval keeps this click from pairing with an earlier one
        // into a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 10);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // Pixels of column x from y0 up to y1 that are black, as runs.
    int blackRunsDown(int x, int y0, int y1) const {
        const Bitmap* bitmap = ui.pictureView->image().drawnBitmap();
        int runs = 0;
        bool inRun = false;
        for (int y = y0; y <= y1; ++y) {
            const bool black = bitmap->pixel(x, y) == ColorBlack;
            runs += black && !inRun ? 1 : 0;
            inRun = black;
        }
        return runs;
    }
    // The same run count along row y from x0 to x1 inclusive; across the strings it counts one run
    // per string.
    int blackRunsAcross(int y, int x0, int x1) const {
        const Bitmap* bitmap = ui.pictureView->image().drawnBitmap();
        int runs = 0;
        bool inRun = false;
        for (int x = x0; x <= x1; ++x) {
            const bool black = bitmap->pixel(x, y) == ColorBlack;
            runs += black && !inRun ? 1 : 0;
            inRun = black;
        }
        return runs;
    }
};

// The fixture's show both creates and shows the window; the first calculation must run during that
// show.
TEST_F(CommandTest, ShowingTheWindowWritesTheHeadersAndRunsTheFirstCalculation) {
    MainWindow& f = show();
    EXPECT_TRUE(shower.boxes.empty());
    // 22 is 21 fret rows plus the header row.
    EXPECT_EQ(ui.fretTable->rowCountWithHeader(), 22);
    EXPECT_EQ(ui.fretTable->cellText(0, 0), "1 столбец");
    EXPECT_EQ(ui.fretTable->cellText(1, 0), "2 столбец");
    EXPECT_EQ(ui.fretTable->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("2 столбец"));
    EXPECT_EQ(column(1, 1, 21), DefaultDistances);
    EXPECT_EQ(ui.fretTable->cellText(0, 21), "21");
    EXPECT_EQ(ui.pictureView->image().width(), 500);
    EXPECT_EQ(ui.pictureView->image().height(), 1097);
    ASSERT_NE(ui.pictureView->image().drawnBitmap(), nullptr);
    EXPECT_EQ(ui.pictureView->image().drawnBitmap()->height(), 1097);
    // Focus must start in the scale length edit.
    EXPECT_EQ(f.focusWidget(), ui.scaleLengthEdit);
}

TEST_F(CommandTest, TheFirstPictureShowsTwentyOneFretsAndSixStrings) {
    show();
    const Bitmap* bitmap = ui.pictureView->image().drawnBitmap();
    ASSERT_NE(bitmap, nullptr);
    // This point lies on the fingerboard, which is drawn silver.
    EXPECT_EQ(bitmap->pixel(215, 370), ColorSilver);
    // Down the fingerboard between the first two strings: the nut, then the frets.
    EXPECT_EQ(blackRunsDown(215, 352, 806), 21);
    // Across the strings below the fingerboard.
    EXPECT_EQ(blackRunsAcross(900, 200, 300), 6);
}

TEST_F(CommandTest, ChoosingAStringCountRedrawsWithThatManyStrings) {
    show();
    // Goes through the popup with the mouse, as a user does, instead of setting the index
    // directly.
    pickWithMouse(ui.stringCountList, "4");
    EXPECT_EQ(ui.stringCountList->currentText(), QStringLiteral("4"));
    // With four strings, one of them passes through x 237 on row 900.
    EXPECT_EQ(blackRunsAcross(900, 200, 300), 4);
    EXPECT_EQ(ui.pictureView->image().drawnBitmap()->pixel(237, 900), ColorBlack);
}

TEST_F(CommandTest, ChoosingTwelveFretsRecalculatesAtOnce) {
    show();
    auto spy = spyCalculations();
    pickWithMouse(ui.fretCountList, "12");
    EXPECT_EQ(ui.fretCountList->currentText(), QStringLiteral("12"));
    // One pick is exactly one calculation, and the 12 remaining distances equal the first 12
    // defaults, so the count changes only how many rows there are.
    EXPECT_EQ(calculations(*spy), 1);
    EXPECT_EQ(ui.fretTable->rowCountWithHeader(), 13);
    EXPECT_EQ(ui.fretTable->model()->rowCount(), 12);
    EXPECT_EQ(column(1, 1, 12),
              std::vector<std::string>(DefaultDistances.begin(), DefaultDistances.begin() + 12));
}

TEST_F(CommandTest, EveryArrowKeyStepIsOneCompleteCalculation) {
    show();
    auto spy = spyCalculations();
    // From the default 21, four Down presses step through 22, 23, 24 and 25, each a separate
    // change.
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(ui.fretCountList, Qt::Key_Down);
    }
    EXPECT_EQ(ui.fretCountList->currentText(), QStringLiteral("25"));
    EXPECT_EQ(calculations(*spy), 4);
    EXPECT_EQ(ui.fretTable->rowCountWithHeader(), 26);
    // Rows 22 to 25 are new rows beyond the default 21.
    EXPECT_EQ(column(1, 22, 25), (std::vector<std::string>{"465,9", "476,1", "485,8", "494,9"}));
}

// The open list, opened from the keyboard as a user does: F4 on the list.
QAbstractItemView* openWithF4(QComboBox* list) {
    // F4 on a focused combo box opens its popup, which must then be the active popup widget.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F4);
    QAbstractItemView* view = list->view();
    EXPECT_TRUE(view->isVisible()) << "the list did not open";
    EXPECT_EQ(QApplication::activePopupWidget(), view->window());
    return view;
}

// One keyboard scenario in an open list: the keys pressed and the expected selection text after
// each one.
struct OpenListCase {
    const char* name;
    bool strings;  // stringCountList, else fretCountList
    std::vector<Qt::Key> keys;
    std::vector<QString> after;  // the selection after each key
};

TEST_F(CommandTest, EveryStepInTheOpenListIsOneCalculationAndEnterAddsNone) {
    const OpenListCase cases[] = {
        {"frets down four",
         false,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         {"22", "23", "24", "25"}},
        {"frets up", false, {Qt::Key_Up}, {"20"}},
        {"frets home, home, end",
         false,
         {Qt::Key_Home, Qt::Key_Home, Qt::Key_End},
         {"2", "2", "50"}},
        {"frets page down, page up", false, {Qt::Key_PageDown, Qt::Key_PageUp}, {"28", "21"}},
        {"frets end, down", false, {Qt::Key_End, Qt::Key_Down}, {"50", "50"}},
        // A typed first character looks onward from the selection.
        {"a typed first character", false, {Qt::Key_4}, {"40"}},
        {"strings up", true, {Qt::Key_Up}, {"5"}},
        {"strings up, up, up", true, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, {"5", "4", "4"}},
        {"strings down", true, {Qt::Key_Down}, {"6"}},
        {"strings page up, end", true, {Qt::Key_PageUp, Qt::Key_End}, {"4", "6"}},
    };
    // Each case starts from a newly created and shown window, so no case sees another's selection.
    for (const OpenListCase& c : cases) {
        SCOPED_TRACE(c.name);
        create();
        show();
        QComboBox* list = c.strings ? static_cast<QComboBox*>(ui.stringCountList)
                                    : static_cast<QComboBox*>(ui.fretCountList);
        auto spy = spyCalculations();
        QAbstractItemView* view = openWithF4(list);
        int changes = 0;
        QString selected = list->currentText();
        for (size_t i = 0; i < c.keys.size(); ++i) {
            QTest::keyClick(view, c.keys[i]);
            // A key that leaves the selection unchanged, such as Home on 2 or Down on 50, must add
            // no calculation, so the expected count grows only on a change.
            changes += c.after[i] != selected ? 1 : 0;
            selected = c.after[i];
            // Calculated at once, the list still open.
            ASSERT_TRUE(view->isVisible()) << "key " << i;
            EXPECT_EQ(list->currentText(), selected) << "key " << i;
            // The popup's highlight and the combo's current index must move together.
            EXPECT_EQ(view->currentIndex().row(), list->currentIndex()) << "key " << i;
            EXPECT_EQ(calculations(*spy), changes) << "key " << i;
            if (c.strings) {
                EXPECT_EQ(blackRunsAcross(900, 200, 300), selected.toInt()) << "key " << i;
            } else {
                // For frets the table shows the count plus one header row.
                EXPECT_EQ(ui.fretTable->rowCountWithHeader(), selected.toInt() + 1) << "key " << i;
            }
        }
        // Return only closes the popup; each step was already calculated, so the count stays the
        // same.
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(list->currentText(), selected);
        EXPECT_EQ(calculations(*spy), changes);
        EXPECT_TRUE(shower.boxes.empty());
    }
}

// After one step up in the open list: Enter, Esc, or a click on the
// highlighted entry close it with nothing more; a click on the entry above is
// one more change. The mouse passing over an entry only moves the highlight,
// and Enter then takes that entry.
TEST_F(CommandTest, ClosingTheOpenListAddsACalculationOnlyForAnotherEntry) {
    // The ways to close the popup that are tried after one Up step.
    enum Close { Enter, Escape, ClickHighlighted, ClickAbove, HoverAboveThenEnter };
    struct Case {
        const char* name;
        Close close;
        int rowsUp;  // where the selection ends, counted up from the entry below the default
        int calculations;
    };
    const Case cases[] = {
        {"Enter", Enter, 1, 1},
        {"Esc keeps the step", Escape, 1, 1},
        {"a click on the highlighted entry", ClickHighlighted, 1, 1},
        {"a click on the entry above", ClickAbove, 2, 2},
        {"the mouse over the entry above, then Enter", HoverAboveThenEnter, 2, 2},
    };
    for (const bool strings : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(strings ? "stringCountList: " : "fretCountList: ") + c.name);
            create();
            show();
            QComboBox* list = strings ? static_cast<QComboBox*>(ui.stringCountList)
                                      : static_cast<QComboBox*>(ui.fretCountList);
            // The default index before any step; the final index must be start minus rowsUp.
            const int start = list->currentIndex();
            auto spy = spyCalculations();
            QAbstractItemView* view = openWithF4(list);
            QTest::keyClick(view, Qt::Key_Up);
            // The Up step alone is one calculation, before any close.
            ASSERT_EQ(calculations(*spy), 1);
            const QModelIndex highlighted = view->currentIndex();
            // The row above the highlight exists for both lists: 5 has 4 above it and 20 has 19.
            const QModelIndex above = view->model()->index(highlighted.row() - 1, 0);
            switch (c.close) {
                case Enter:
                    QTest::keyClick(view, Qt::Key_Return);
                    break;
                case Escape:
                    // Escape does not undo the step: its calculation stays and the index remains
                    // start - 1.
                    QTest::keyClick(view, Qt::Key_Escape);
                    break;
                case ClickHighlighted:
                case ClickAbove: {
                    const QModelIndex target = c.close == ClickAbove ? above : highlighted;
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                      view->visualRect(target).center());
                    break;
                }
                case HoverAboveThenEnter:
                    // Hovering moves only the popup's highlight; the combo's index and the
                    // calculation count stay where the Up step left them.
                    QTest::mouseMove(view->viewport(), view->visualRect(above).center());
                    EXPECT_EQ(view->currentIndex(), above) << "the highlight did not follow";
                    EXPECT_EQ(calculations(*spy), 1);
                    EXPECT_EQ(list->currentIndex(), start - 1);
                    QTest::keyClick(view, Qt::Key_Return);
                    break;
            }
            EXPECT_FALSE(view->isVisible());
            EXPECT_EQ(list->currentIndex(), start - c.rowsUp);
            EXPECT_EQ(calculations(*spy), c.calculations);
            if (strings) {
                EXPECT_EQ(blackRunsAcross(900, 200, 300), list->currentText().toInt());
            } else {
                EXPECT_EQ(ui.fretTable->rowCountWithHeader(), list->currentText().toInt() + 1);
            }
        }
    }
}

// With an unreadable scale length the Up step's calculation fails; the popup must be closed before
// the error box is shown, which onShow records.
TEST_F(CommandTest, AFailingStepInTheOpenListClosesItForTheErrorBox) {
    for (const bool strings : {false, true}) {
        SCOPED_TRACE(strings ? "stringCountList" : "fretCountList");
        shower.boxes.clear();
        create();
        show();
        QComboBox* list = strings ? static_cast<QComboBox*>(ui.stringCountList)
                                  : static_cast<QComboBox*>(ui.fretCountList);
        // This text cannot be parsed, so every calculation reports the same error.
        ui.scaleLengthEdit->setText(QStringLiteral("647,7Y"));
        bool openWhenShown = true;
        shower.onShow = [&] { openWhenShown = QApplication::activePopupWidget() != nullptr; };
        QAbstractItemView* view = openWithF4(list);
        QTest::keyClick(view, Qt::Key_Up);
        EXPECT_EQ(errors(), std::vector<QString>{
                                QStringLiteral("'647,7Y' is not a valid floating point value.")});
        EXPECT_FALSE(openWhenShown);
        EXPECT_FALSE(view->isVisible());
        // The step itself is kept despite the failure: 21 became 20 and 6 became 5.
        EXPECT_EQ(list->currentText(), strings ? QStringLiteral("5") : QStringLiteral("20"));
        // onShow captures a local of this loop iteration, so it is cleared before that local goes
        // out of scope.
        shower.onShow = nullptr;
    }
}

// Typing, Return and Escape in the edit run nothing; only calculateButton recalculates. With a
// scale of 100 the first fret reads 5,6, the 21st reads 70,3, and the picture becomes 550 high.
TEST_F(CommandTest, TypingInAnEditBoxRunsNothingUntilButton1) {
    MainWindow& f = show();
    auto spy = spyCalculations();
    ui.scaleLengthEdit->selectAll();
    QTest::keyClicks(ui.scaleLengthEdit, "100");
    QTest::keyClick(ui.scaleLengthEdit, Qt::Key_Return);
    // Escape in the edit must not close the window.
    QTest::keyClick(ui.scaleLengthEdit, Qt::Key_Escape);
    EXPECT_EQ(ui.scaleLengthEdit->text(), QStringLiteral("100"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(calculations(*spy), 0);
    EXPECT_EQ(ui.fretTable->cellText(1, 1), "36,4");
    EXPECT_EQ(ui.pictureView->image().height(), 1097);

    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    EXPECT_EQ(calculations(*spy), 1);
    EXPECT_EQ(ui.fretTable->cellText(1, 1), "5,6");
    EXPECT_EQ(ui.fretTable->cellText(1, 21), "70,3");
    EXPECT_EQ(ui.pictureView->image().height(), 550);
}

// Enter or Return on a focused button clicks it, as Space does; held down,
// the key clicks once.
TEST_F(CommandTest, EnterOnAFocusedButtonClicksIt) {
    MainWindow& f = show();
    auto spy = spyCalculations();
    ui.scaleLengthEdit->setText(QStringLiteral("100"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        ui.calculateButton->setFocus();
        QTest::keyClick(ui.calculateButton, key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    // Next, a held key: a press, an autorepeated press, then a release. It must click once, so
    // with the three keys above there are four calculations in all.
    QTest::keyPress(ui.calculateButton, Qt::Key_Return);
    // The last argument marks the event as an autorepeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(ui.calculateButton, &repeat);
    QTest::keyRelease(ui.calculateButton, Qt::Key_Return);
    EXPECT_EQ(calculations(*spy), 4);
    EXPECT_EQ(ui.fretTable->cellText(1, 1), "5,6");
    EXPECT_TRUE(shower.boxes.empty());

    // Return on the focused exit button closes the window, just as a click does.
    ui.exitButton->setFocus();
    QTest::keyClick(ui.exitButton, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
}

// A zero coefficient fails after the row count is set: the table grows to 22 frets, the old 21
// texts remain, the new row stays empty, and the picture keeps its old pixels.
TEST_F(CommandTest, ZeroCoefficientReportsDivisionByZeroAfterSettingTheRowCount) {
    show();
    const Bitmap before = *ui.pictureView->image().drawnBitmap();
    ui.intervalCoefEdit->setText("0");
    QTest::keyClick(ui.fretCountList, Qt::Key_Down);

    ASSERT_EQ(shower.boxes.size(), 1u);
    EXPECT_EQ(shower.boxes[0].kind, ShownBox::Error);
    EXPECT_EQ(shower.boxes[0].caption, applicationTitle());
    EXPECT_EQ(shower.boxes[0].text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(ui.fretCountList->currentText(), QStringLiteral("22"));
    EXPECT_EQ(ui.fretTable->rowCountWithHeader(), 23);
    EXPECT_EQ(column(1, 1, 21), DefaultDistances);
    EXPECT_EQ(ui.fretTable->cellText(1, 22), "");
    const Bitmap& after = *ui.pictureView->image().drawnBitmap();
    ASSERT_EQ(after.height(), before.height());
    // Compares the whole bitmap, starting at its first scan line, with the copy taken before the
    // failure.
    EXPECT_TRUE(std::equal(after.scanLine(0), after.scanLine(0) + 500 * 1097, before.scanLine(0)));

    // The window stays usable, and the next good calculation is as if the
    // failure had never happened.
    ui.intervalCoefEdit->setText("1,05946");
    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    EXPECT_EQ(shower.boxes.size(), 1u);
    EXPECT_EQ(ui.fretTable->cellText(1, 22), "465,9");

    RecordingShower otherShower;
    ErrorBoxReporter otherReporter(otherShower, applicationTitle);
    // A second window with its own shower and a comma separator, set to 22 frets before it is
    // shown, gives what a calculation with no earlier failure produces.
    MainWindow fresh(WindowServices{otherReporter, otherShower, [] { return std::string(","); }});
    const WindowControls freshUi(fresh);
    freshUi.fretCountList->setCurrentIndex(freshUi.fretCountList->findText("22"));
    fresh.show();
    // The header and all 22 fret rows must match, cell for cell.
    for (int r = 0; r <= 22; ++r) {
        EXPECT_EQ(ui.fretTable->cellText(0, r), freshUi.fretTable->cellText(0, r));
        EXPECT_EQ(ui.fretTable->cellText(1, r), freshUi.fretTable->cellText(1, r));
    }
    const Bitmap& mine = *ui.pictureView->image().drawnBitmap();
    const Bitmap& theirs = *freshUi.pictureView->image().drawnBitmap();
    ASSERT_EQ(mine.height(), theirs.height());
    EXPECT_TRUE(std::equal(mine.scanLine(0), mine.scanLine(0) + 500 * 1097, theirs.scanLine(0)));
}

// A failure during the first show: the error box must come before the window is visible, the table
// keeps its initial 4 empty rows below the header, and no picture is drawn.
TEST_F(CommandTest, UnreadableScaleLengthAtStartLeavesTheInitialTableAndNoPicture) {
    MainWindow& f = create();
    ui.scaleLengthEdit->setText("abc");
    bool visibleWhenReported = true;
    shower.onShow = [&] {
        // windowHandle can be null before the native window exists, so it is checked first.
        visibleWhenReported = f.windowHandle() && f.windowHandle()->isVisible();
    };
    f.show();

    EXPECT_EQ(errors(),
              std::vector<QString>{QStringLiteral("'abc' is not a valid floating point value.")});
    EXPECT_FALSE(visibleWhenReported);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ui.fretTable->rowCountWithHeader(), 5);
    EXPECT_EQ(ui.fretTable->cellText(0, 0), "1 столбец");
    EXPECT_EQ(ui.fretTable->cellText(1, 0), "2 столбец");
    EXPECT_EQ(column(1, 1, 4), std::vector<std::string>(4, ""));
    EXPECT_EQ(ui.pictureView->image().drawnBitmap(), nullptr);
    // With nothing drawn, the picture view keeps its initial size.
    EXPECT_EQ(ui.pictureView->size(), QSize(270, 310));
}

// Zero inputs give NAN texts, not an error box, and the picture is still drawn, 450 high.
TEST_F(CommandTest, ZeroScaleLengthAndCoefficientReportNothing) {
    MainWindow& f = create();
    ui.scaleLengthEdit->setText("0");
    ui.intervalCoefEdit->setText("0");
    f.show();
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(ui.fretTable->rowCountWithHeader(), 22);
    EXPECT_EQ(column(1, 1, 21), std::vector<std::string>(21, "NAN"));
    EXPECT_EQ(ui.pictureView->image().height(), 450);
}

// A spontaneous show, as when a minimised window is restored, must not calculate, even with a
// changed scale length waiting in the edit.
TEST_F(CommandTest, RestoringTheWindowRunsNothing) {
    MainWindow& f = show();
    const Bitmap before = *ui.pictureView->image().drawnBitmap();
    auto spy = spyCalculations();
    ui.scaleLengthEdit->setText("100");
    // What the window system sends when a minimised window comes back;
    // sendEvent would clear the spontaneous flag.
    QShowEvent restored;
    QSpontaneKeyEvent::setSpontaneous(&restored);
    qApp->notify(&f, &restored);
    EXPECT_EQ(calculations(*spy), 0);
    EXPECT_EQ(column(1, 1, 21), DefaultDistances);
    const Bitmap& after = *ui.pictureView->image().drawnBitmap();
    ASSERT_EQ(after.height(), before.height());
    EXPECT_TRUE(std::equal(after.scanLine(0), after.scanLine(0) + 500 * 1097, before.scanLine(0)));
    EXPECT_TRUE(shower.boxes.empty());
}

// The view repaints only what the model announces; every cell a calculation
// writes is announced, the last row's too.
TEST_F(CommandTest, EveryWrittenCellIsAnnouncedToTheView) {
    show();
    // A plain spy, not spyCalculations, so that every announced range is seen.
    QSignalSpy spy(ui.fretTable->model(), &QAbstractItemModel::dataChanged);
    ui.scaleLengthEdit->setText("100");
    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    std::set<std::pair<int, int>> announced;
    for (const QList<QVariant>& call : spy) {
        const auto first = call.at(0).value<QModelIndex>();
        const auto last = call.at(1).value<QModelIndex>();
        // Each signal covers the rectangle from its first index to its last; every cell inside it
        // counts as announced.
        for (int row = first.row(); row <= last.row(); ++row) {
            for (int c = first.column(); c <= last.column(); ++c) {
                announced.insert({row, c});
            }
        }
    }
    std::set<std::pair<int, int>> written;
    // 21 rows of two columns each; model rows start at 0, so row 20 is the last fret.
    for (int row = 0; row < 21; ++row) {
        written.insert({{row, 0}, {row, 1}});
    }
    EXPECT_EQ(announced, written);
    // The last row is read through the model too: 70,3 for a scale of 100.
    EXPECT_EQ(ui.fretTable->model()->data(ui.fretTable->model()->index(20, 1)).toString(),
              QStringLiteral("70,3"));
}

// A smaller count hides rows without erasing them: after 50, then 10, then a failing 50, the 50th
// row still shows 611,6 from the first 50-fret calculation.
TEST_F(CommandTest, RowsHiddenByASmallerCountShowTheirOldTextsAgain) {
    show();
    // The view's rows are the rows the table announced as added and removed.
    const auto shownRows = [&] { return ui.fretTable->verticalHeader()->count(); };
    ui.fretCountList->setCurrentIndex(ui.fretCountList->findText("50"));
    EXPECT_EQ(shownRows(), 50);
    ui.fretCountList->setCurrentIndex(ui.fretCountList->findText("10"));
    EXPECT_EQ(ui.fretTable->model()->rowCount(), 10);
    EXPECT_EQ(shownRows(), 10);
    // A calculation that fails after setting the row count writes no cell.
    ui.intervalCoefEdit->setText("0");
    ui.fretCountList->setCurrentIndex(ui.fretCountList->findText("50"));
    // The failing calculation reports once but still sets the row count to 50.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(ui.fretTable->model()->rowCount(), 50);
    EXPECT_EQ(shownRows(), 50);
    EXPECT_EQ(ui.fretTable->model()->data(ui.fretTable->model()->index(49, 1)).toString(),
              QStringLiteral("611,6"));
}

// About shows a message box, not an error box, and runs no calculation.
TEST_F(CommandTest, AboutShowsTheContactMessageAndChangesNothing) {
    MainWindow& f = show();
    auto spy = spyCalculations();
    ui.aboutAction->trigger();
    ASSERT_EQ(shower.boxes.size(), 1u);
    EXPECT_EQ(shower.boxes[0].kind, ShownBox::Message);
    EXPECT_EQ(shower.boxes[0].caption, applicationTitle());
    EXPECT_EQ(shower.boxes[0].text,
              QStringLiteral("Все вопросы о работе программы присылать сюда: ") +
                  QString::fromUtf8(GRIFOGRAF_CONTACT));
    // Wrapped and centred for the screen the window is on.
    EXPECT_EQ(shower.boxes[0].screen, f.screen());
    EXPECT_EQ(calculations(*spy), 0);
    EXPECT_EQ(ui.fretTable->rowCountWithHeader(), 22);
}

TEST_F(CommandTest, ExitButtonClosesTheWindow) {
    MainWindow& f = show();
    QTest::mouseClick(ui.exitButton, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(shower.boxes.empty());
}

// With '.' as the separator the defaults are written with a dot, 647.7 and 1.05946, so they parse.
TEST_F(CommandTest, DefaultsFollowTheLocaleSoThatTheyAlwaysRead) {
    separator = ".";
    show();
    EXPECT_EQ(ui.scaleLengthEdit->text(), QStringLiteral("647.7"));
    EXPECT_EQ(ui.intervalCoefEdit->text(), QStringLiteral("1.05946"));
    EXPECT_TRUE(shower.boxes.empty());
    EXPECT_EQ(ui.fretTable->cellText(1, 1), "36.4");
    EXPECT_EQ(ui.fretTable->cellText(1, 21), "455.1");
}

TEST_F(CommandTest, TheSeparatorIsReadAgainWhenTheLocaleChanges) {
    show();
    // Changing the separator alone is not noticed; without a LocaleChange event the next click
    // still reads the texts with the comma taken at start.
    separator = ".";
    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    EXPECT_TRUE(shower.boxes.empty());

    QEvent change(QEvent::LocaleChange);
    // After this event the separator is read again as '.', so the comma text still in the edit
    // fails to parse.
    QCoreApplication::sendEvent(qApp, &change);
    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    EXPECT_EQ(errors(),
              std::vector<QString>{QStringLiteral("'647,7' is not a valid floating point value.")});
    ui.scaleLengthEdit->setText("647.7");
    ui.intervalCoefEdit->setText("1.05946");
    QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
    // Still only the one earlier error: the dot texts now parse.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(ui.fretTable->cellText(1, 1), "36.4");
}

TEST_F(CommandTest, ScrollExtentEndsAtTheImageEdges) {
    show();
    QWidget* content = ui.pictureFrame->widget();
    // The scroll content is the image size plus 11 in each direction: 500 by 1097 becomes 511 by
    // 1108.
    EXPECT_EQ(content->size(), QSize(511, 1108));
    const QSize visible = ui.pictureFrame->viewport()->size();
    EXPECT_EQ(ui.pictureFrame->verticalScrollBar()->maximum(), 1108 - visible.height());
    EXPECT_EQ(ui.pictureFrame->horizontalScrollBar()->maximum(), 511 - visible.width());
    EXPECT_EQ(ui.pictureFrame->verticalScrollBar()->singleStep(), 8);
    EXPECT_EQ(ui.pictureFrame->horizontalScrollBar()->singleStep(), 8);

    struct Case {
        const char* m;
        QSize extent;
    };
    // Scale 100 gives 550 + 11 = 561; for -647,7 the content height is 0, and for 1e9 it is
    // QWIDGETSIZE_MAX.
    for (const Case& c :
         {Case{"-647,7", {511, 0}}, Case{"1e9", {511, QWIDGETSIZE_MAX}}, Case{"100", {511, 561}}}) {
        SCOPED_TRACE(c.m);
        ui.scaleLengthEdit->setText(c.m);
        QTest::mouseClick(ui.calculateButton, Qt::LeftButton);
        EXPECT_EQ(content->size(), c.extent);
    }
    // No bitmap can be 197 pixels less than empty, nor as high as 1e9; the
    // image took the new size all the same.
    EXPECT_EQ(errors(), std::vector<QString>(2, QStringLiteral("Out of system resources.")));
}

}  // namespace
}  // namespace grifograf::test
