// The window as designed: controls, texts, geometry, anchors, menu, tab order.

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "fret_table_view.h"
#include "picture_frame.h"
#include "ui_test_support.h"

namespace grifograf::test {
namespace {

using LayoutTest = FormFixture;

// Returns the text a user sees for each kind of control: a label's caption, an edit's contents, a
// button's caption or a combo box's current entry. Any other widget, such as the grid or the
// picture frame, gives an empty string, which matches the empty text of their designed entries.
QString textOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        return button->text();
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        return list->currentText();
    }
    return {};
}

// One designed control. For every control but a label, the rect is its full geometry. For a label
// only the corner counts: the check fills in the width and height from the window font.
struct Placed {
    const char* name;
    QWidget* control;
    QRect rect;  // for a label: left and top; its size is that of its text
    QString text;
    bool isLabel;
};

// Lists every control that sits directly on the central widget, in designed client coordinates,
// with the text it shows when the window opens. The labels carry zero sizes, and the grid and
// picture frame carry no text.
std::vector<Placed> designedControls(const WindowControls& ui) {
    return {
        {"scaleLengthLabel",
         ui.scaleLengthLabel,
         {45, 11, 0, 0},
         QStringLiteral("Mензура; M = "),
         true},
        {"scaleLengthEdit", ui.scaleLengthEdit, {120, 8, 121, 21}, QStringLiteral("647,7"), false},
        {"scaleLengthUnitLabel",
         ui.scaleLengthUnitLabel,
         {248, 11, 0, 0},
         QStringLiteral("мм"),
         true},
        {"intervalCoefLabel",
         ui.intervalCoefLabel,
         {5, 34, 0, 0},
         QStringLiteral("Коэф. интервала; K = "),
         true},
        {"intervalCoefEdit",
         ui.intervalCoefEdit,
         {120, 32, 121, 21},
         QStringLiteral("1,05946"),
         false},
        {"intervalCoefUnitLabel",
         ui.intervalCoefUnitLabel,
         {248, 35, 0, 0},
         QStringLiteral("мм"),
         true},
        {"fretCountLabel", ui.fretCountLabel, {45, 60, 0, 0}, QStringLiteral("Кол-во ладов"), true},
        {"fretCountList", ui.fretCountList, {120, 56, 121, 21}, QStringLiteral("21"), false},
        {"stringCountLabel",
         ui.stringCountLabel,
         {48, 83, 0, 0},
         QStringLiteral("Кол-во струн"),
         true},
        {"stringCountList", ui.stringCountList, {120, 80, 121, 21}, QStringLiteral("6"), false},
        {"calculateButton",
         ui.calculateButton,
         {136, 104, 105, 25},
         QStringLiteral("Сделать расчет"),
         false},
        {"firstColumnLabel",
         ui.firstColumnLabel,
         {24, 136, 0, 0},
         QStringLiteral("1 столбец - Номер лада"),
         true},
        {"secondColumnLabel",
         ui.secondColumnLabel,
         {24, 152, 0, 0},
         QStringLiteral("2 столбец - Расстояние от верхнего порожка до лада (в мм)"),
         true},
        {"fretTable", ui.fretTable, {8, 176, 329, 256}, {}, false},
        {"pictureFrame", ui.pictureFrame, {344, 16, 497, 416}, {}, false},
        {"creditLabel",
         ui.creditLabel,
         {8, 444, 0, 0},
         QStringLiteral("Расчета ладов по грифу взят с https://en.wikipedia.org/wiki/Fret"),
         true},
        {"exitButton", ui.exitButton, {765, 434, 75, 25}, QStringLiteral("выход"), false},
    };
}

// Checks parent, text and geometry for each designed control, then checks that the picture view
// sits nested inside the picture frame.
TEST_F(LayoutTest, EveryControlStandsWhereDesignedWithItsText) {
    MainWindow& f = show();
    // Asserted first because every designed rect is absolute. Anchored controls such as the
    // picture frame or the exit button would stand elsewhere at any other client size.
    ASSERT_EQ(f.centralWidget()->size(), QSize(849, 462));
    const QFontMetrics metrics(f.font());
    for (const Placed& c : designedControls(ui)) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->parentWidget(), f.centralWidget());
        EXPECT_EQ(textOf(c.control), c.text);
        QRect expected = c.rect;
        if (c.isLabel) {
            // A label is as wide as its text measured in the window font and 13 pixels high. For
            // example, the unit label at (248, 11) must have the rect (248, 11, advance of its
            // text, 13).
            expected.setSize({metrics.horizontalAdvance(c.text), 13});
        }
        EXPECT_EQ(c.control->geometry(), expected);
    }
    // The view's grandparent is the frame's viewport, so the view lies in an intermediate widget
    // inside the scrolled area rather than on the viewport itself.
    EXPECT_EQ(ui.pictureView->parentWidget()->parentWidget(), ui.pictureFrame->viewport());
    // This offset is relative to that intermediate widget, not to the frame.
    EXPECT_EQ(ui.pictureView->pos(), QPoint(11, 11));
}

// Each control must be reachable by its component name as well as through the controls struct.
// Both the menu and its actions are checked, not only the widgets.
TEST_F(LayoutTest, EveryControlIsFoundByItsComponentName) {
    MainWindow& f = show();
    const std::pair<const char*, QObject*> named[] = {
        {"Edit1", ui.scaleLengthEdit},
        {"Edit2", ui.intervalCoefEdit},
        {"Label1", ui.scaleLengthLabel},
        {"Label2", ui.intervalCoefLabel},
        {"Label3", ui.scaleLengthUnitLabel},
        {"Label4", ui.intervalCoefUnitLabel},
        {"Label5", ui.fretCountLabel},
        {"Label6", ui.creditLabel},
        {"Label7", ui.stringCountLabel},
        {"Label8", ui.firstColumnLabel},
        {"Label9", ui.secondColumnLabel},
        {"Button1", ui.calculateButton},
        {"Button2", ui.exitButton},
        {"ComboBox1", ui.fretCountList},
        {"ComboBox2", ui.stringCountList},
        {"StringGrid1", ui.fretTable},
        {"ScrollBox1", ui.pictureFrame},
        {"Image1", ui.pictureView},
        {"MainMenu1", ui.mainMenu},
        {"N1", ui.fileMenu},
        {"html1", ui.saveTableAction},
        {"bmp1", ui.savePictureAction},
        {"pdf1", ui.saveTemplatePdfAction},
        {"svg1", ui.saveTemplateSvgAction},
        {"dxf1", ui.saveTemplateDxfAction},
        {"csv1", ui.saveTemplateCsvAction},
        {"templateSettings1", ui.templateSettingsAction},
        {"N2", ui.aboutAction},
    };
    for (const auto& [name, control] : named) {
        // findChild searches all descendants by objectName. A name that no object carries yields
        // null and fails the comparison.
        EXPECT_EQ(f.findChild<QObject*>(QLatin1String(name)), control) << name;
    }
}

// A label's text must end before the next control begins, so no caption is hidden under an edit, a
// list or the picture frame.
TEST_F(LayoutTest, NoLabelRunsUnderTheControlBesideIt) {
    show();
    struct Pair {
        const char* name;
        QWidget* label;
        QWidget* beside;
    };
    for (const Pair& p : {Pair{"scaleLengthLabel", ui.scaleLengthLabel, ui.scaleLengthEdit},
                          Pair{"intervalCoefLabel", ui.intervalCoefLabel, ui.intervalCoefEdit},
                          Pair{"fretCountLabel", ui.fretCountLabel, ui.fretCountList},
                          Pair{"stringCountLabel", ui.stringCountLabel, ui.stringCountList},
                          Pair{"secondColumnLabel", ui.secondColumnLabel, ui.pictureFrame}}) {
        // QRect::right() is left plus width minus 1, so the check is strict. For the second-column
        // label starting at x 24, next to the frame at x 344, the text advance may be at most 320
        // pixels.
        EXPECT_LT(p.label->geometry().right(), p.beside->geometry().left()) << p.name;
    }
}

// Checks the caption, the outer position, the font and the background role of the window.
TEST_F(LayoutTest, WindowOpensAtItsDesignedPlaceWithItsCaptionAndFont) {
    MainWindow& f = show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Грифограф"));
    // Uses the frame geometry, so the designed point is the outer corner including the title bar,
    // not the client area.
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(237, 156));
    EXPECT_EQ(f.font().pixelSize(), 11);
    EXPECT_EQ(f.font().families().value(0), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.centralWidget()->backgroundRole(), QPalette::Button);
    // The point-to-pixel conversion depends on the vertical DPI, so the pixel check below holds
    // only at 96. For example, 8 points at 96 dots per inch is 10.67 pixels, expected as 11.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96);
    EXPECT_EQ(fontPixelSize(8), 11);
}

// Neither numeric edit may truncate input. A default QLineEdit keeps at most 32767 characters, so
// this 100000-character text passes only if the limit is raised.
TEST_F(LayoutTest, EditBoxesTakeATextOfAnyLength) {
    create();
    const QString longText(100000, u'7');
    for (QLineEdit* edit : {ui.scaleLengthEdit, ui.intervalCoefEdit}) {
        edit->setText(longText);
        EXPECT_EQ(edit->text(), longText);
    }
}

// Both combo boxes must be drop-down lists of consecutive numbers with a preselected entry.
TEST_F(LayoutTest, ListsOfferTheirEntriesOnlyWithTheDesignedSelection) {
    create();
    struct List {
        QComboBox* list;
        int first, last;
        QString selected;
    };
    for (const List& l :
         {List{ui.fretCountList, 2, 50, "21"}, List{ui.stringCountList, 4, 6, "6"}}) {
        SCOPED_TRACE(l.selected.toStdString());
        EXPECT_FALSE(l.list->isEditable());
        EXPECT_EQ(l.list->maxVisibleItems(), 8);
        // Inclusive ranges: the fret list holds 49 entries (2 to 50) and the string list holds 3
        // entries (4 to 6).
        ASSERT_EQ(l.list->count(), l.last - l.first + 1);
        for (int i = 0; i < l.list->count(); ++i) {
            // Entry i shows first plus i. For example, fret entry 19 reads 21, the designed
            // selection.
            EXPECT_EQ(l.list->itemText(i), QString::number(l.first + i));
        }
        EXPECT_EQ(l.list->currentText(), l.selected);
    }
}

// Measured on the opened popup: where it stands, how many entries its view
// shows whole, and how high each is.
TEST_F(LayoutTest, OpenListsShowEightEntriesOfThirteenBelowTheControlAndScroll) {
    // For each list, opens the popup with F4 and measures it, then scrolls to the end and closes
    // it with Escape.
    show();
    struct List {
        const char* name;
        QComboBox* list;
        int shown;
        bool scrolls;
    };
    // The fret list's 49 entries exceed the eight-entry limit, so it shows 8 and needs a scroll
    // bar. The string list's 3 entries all fit, so its popup shrinks to 3 rows with no scroll bar.
    for (const List& l : {List{"fretCountList", ui.fretCountList, 8, true},
                          List{"stringCountList", ui.stringCountList, 3, false}}) {
        SCOPED_TRACE(l.name);
        l.list->setFocus();
        // F4 is the keyboard command that drops down a QComboBox popup.
        QTest::keyClick(l.list, Qt::Key_F4);
        QAbstractItemView* view = l.list->view();
        QWidget* popup = view->window();
        ASSERT_TRUE(popup->isVisible());
        // The popup must be the active popup widget, so the key clicks below reach its view.
        ASSERT_EQ(QApplication::activePopupWidget(), popup);

        // Below the control, as wide as it, its top on the control's bottom row.
        const QRect control(l.list->mapToGlobal(QPoint(0, 0)), l.list->size());
        // bottomLeft() lies on the control's last row, one pixel above its outer edge. A control
        // at global y 100 with height 21 expects the popup top at 120.
        EXPECT_EQ(popup->geometry().topLeft(), control.bottomLeft());
        EXPECT_EQ(popup->width(), control.width());
        // The entries inside a frame of one pixel.
        EXPECT_EQ(view->viewport()->height(), l.shown * 13);
        // The popup adds one pixel of frame above and below the rows. For example, 8 × 13 + 2 =
        // 106 for frets and 3 × 13 + 2 = 41 for strings.
        EXPECT_EQ(popup->height(), l.shown * 13 + 2);

        std::vector<int> whole;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QRect entry = view->visualRect(view->model()->index(row, 0));
            EXPECT_EQ(entry.height(), 13) << "entry " << row;
            // Only entries lying wholly inside the viewport count as shown. A row cut off at the
            // edge is left out.
            if (view->viewport()->rect().contains(entry)) {
                whole.push_back(row);
            }
        }
        ASSERT_EQ(whole.size(), static_cast<size_t>(l.shown));
        // The whole entries must be one unbroken run of rows, not a scattered set.
        EXPECT_EQ(whole.back() - whole.front() + 1, l.shown);
        // The selection is in sight when the list opens.
        const int selected = l.list->currentIndex();
        // The current entry must lie among the whole rows. For frets, the selection 21 is row 19,
        // which is beyond the first eight, so the popup must open already scrolled.
        EXPECT_TRUE(std::find(whole.begin(), whole.end(), selected) != whole.end());
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), l.scrolls);

        // The last entry scrolls into sight.
        QTest::keyClick(view, Qt::Key_End);
        const QRect last = view->visualRect(view->model()->index(view->model()->rowCount() - 1, 0));
        // After End, the last row's bottom must meet the viewport's bottom exactly, so the view
        // scrolled flush rather than leaving a gap or cutting the row off.
        EXPECT_EQ(last.bottom(), view->viewport()->rect().bottom());
        // Escape closes the popup without changing the selection, leaving the next list to be
        // tested from a clean state.
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST_F(LayoutTest, MenuHoldsTheSaveCommandsTheTemplateCommandsAndTheAboutCommand) {
    MainWindow& f = create();
    // The menu in the controls struct must be the very bar the main window shows.
    ASSERT_EQ(ui.mainMenu, f.menuBar());
    const QList<QAction*> bar = ui.mainMenu->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0], ui.fileMenu->menuAction());
    EXPECT_EQ(bar[1], ui.aboutAction);
    EXPECT_EQ(ui.fileMenu->title(), QStringLiteral("Файл"));
    EXPECT_EQ(ui.aboutAction->text(), QStringLiteral("О программе"));
    // The About command sits directly on the bar and has no submenu, so a click on it runs it at
    // once.
    EXPECT_EQ(ui.aboutAction->menu(), nullptr);
    // The two commands first and unchanged; the template's below a separator,
    // then its printing; below another, the temperament's coefficient.
    const QList<QAction*> file = ui.fileMenu->actions();
    // Twelve entries: ten commands plus two separators.
    ASSERT_EQ(file.size(), 12);
    EXPECT_EQ(file[0], ui.saveTableAction);
    EXPECT_EQ(file[1], ui.savePictureAction);
    EXPECT_TRUE(file[2]->isSeparator());
    const std::pair<QAction*, QString> commands[] = {
        {ui.saveTableAction, QStringLiteral("Сохранить таблицу в html")},
        {ui.savePictureAction, QStringLiteral("Сохранить рисунок в bmp")},
        {ui.saveTemplatePdfAction, QStringLiteral("Сохранить шаблон в pdf\u2026")},
        {ui.saveTemplateSvgAction, QStringLiteral("Сохранить шаблон в svg\u2026")},
        {ui.saveTemplateDxfAction, QStringLiteral("Сохранить шаблон в dxf\u2026")},
        {ui.saveTemplateCsvAction, QStringLiteral("Сохранить таблицу в csv\u2026")},
        {ui.templateSettingsAction, QStringLiteral("Параметры шаблона\u2026")},
        {ui.previewTemplateAction, QStringLiteral("Предварительный просмотр шаблона\u2026")},
        {ui.printTemplateAction, QStringLiteral("Печать шаблона\u2026")},
        {ui.temperamentAction, QStringLiteral("Коэффициент для равной темперации\u2026")},
    };
    EXPECT_TRUE(file[10]->isSeparator());
    for (int i = 0; i < 10; ++i) {
        const auto& [action, text] = commands[i];
        // Maps command i to its menu slot. Indexes 0 and 1 stay put, 2 to 8 shift one place past
        // the separator at 2, and 9 shifts two places to 11, past the separator at 10.
        EXPECT_EQ(file[i < 2 ? i : i < 9 ? i + 1 : i + 2], action) << i;
        EXPECT_EQ(action->text(), text) << i;
        EXPECT_TRUE(action->isEnabled()) << i;
    }
    // No item, including the File menu's own action, has a shortcut or a check mark, and none is a
    // separator.
    for (QAction* action :
         {ui.fileMenu->menuAction(), ui.saveTableAction, ui.savePictureAction, ui.aboutAction,
          ui.saveTemplatePdfAction, ui.saveTemplateSvgAction, ui.saveTemplateDxfAction,
          ui.saveTemplateCsvAction, ui.templateSettingsAction, ui.previewTemplateAction,
          ui.printTemplateAction, ui.temperamentAction}) {
        EXPECT_FALSE(action->isSeparator());
        EXPECT_TRUE(action->shortcut().isEmpty());
        EXPECT_FALSE(action->isCheckable());
    }
}

TEST_F(LayoutTest, CreatingTheWindowRunsNoCommand) {
    create();
    // Before any calculation, the grid counts 5 rows including its header, and its first cell is
    // empty.
    EXPECT_EQ(ui.fretTable->rowCountWithHeader(), 5);
    EXPECT_EQ(ui.fretTable->cellText(0, 0), "");
    // No bitmap has been drawn yet. The image still has its initial 270 by 310 size, and the view
    // matches it.
    EXPECT_EQ(ui.pictureView->image().drawnBitmap(), nullptr);
    EXPECT_EQ(ui.pictureView->image().width(), 270);
    EXPECT_EQ(ui.pictureView->image().height(), 310);
    EXPECT_EQ(ui.pictureView->size(), QSize(270, 310));
    // Creating the window must not show any message box through the fixture's shower.
    EXPECT_TRUE(shower.boxes.empty());
}

TEST_F(LayoutTest, GridIsTwoFixedColumnsOfReadOnlyCellsUnderAFixedHeaderRow) {
    show();
    FretTableView* grid = ui.fretTable;
    EXPECT_EQ(grid->model()->columnCount(), 2);
    // Cells of 87 and 88 by 24, each followed by a grid line of 1.
    EXPECT_EQ(grid->columnWidth(0), 88);
    EXPECT_EQ(grid->columnWidth(1), 89);
    EXPECT_EQ(grid->rowHeight(0), 25);
    EXPECT_EQ(grid->horizontalHeader()->height(), 25);
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    // A fixed first section and immovable sections keep the user from resizing or reordering the
    // columns.
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_FALSE(grid->horizontalHeader()->sectionsMovable());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);
}

TEST_F(LayoutTest, TypingIntoTheGridChangesNoCell) {
    show();
    ui.fretTable->setFocus();
    // Model row 0 is the first data row. cellText counts the header as row 0, so the same cell is
    // read below as cellText(1, 1).
    ui.fretTable->setCurrentIndex(ui.fretTable->model()->index(0, 1));
    QTest::keyClicks(ui.fretTable, "12");
    QTest::keyClick(ui.fretTable, Qt::Key_F2);
    QTest::keyClick(ui.fretTable, Qt::Key_Return);
    QTest::mouseDClick(ui.fretTable->viewport(), Qt::LeftButton, {},
                       ui.fretTable->visualRect(ui.fretTable->currentIndex()).center());
    // Typing, F2, Return and a double click are all tried. Any of them opening an inline editor
    // would leave a QLineEdit child in the grid.
    EXPECT_EQ(ui.fretTable->findChild<QLineEdit*>(), nullptr) << "an editor opened";
    // The cell must still read the same through both the grid's own accessor and the model.
    EXPECT_EQ(ui.fretTable->cellText(1, 1), "36,4");
    EXPECT_EQ(ui.fretTable->model()->data(ui.fretTable->model()->index(0, 1)).toString(),
              QStringLiteral("36,4"));
}

TEST_F(LayoutTest, TabWalksTheControlsInTheirOrderAndTheFocusStartsInEdit1) {
    MainWindow& f = show();
    f.activateWindow();
    // Focus is assigned only in an active window, so the focus assertions below need activation to
    // finish first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The order ends with the first edit again, so the seventh Tab must wrap around to where the
    // focus started.
    const std::vector<std::pair<const char*, QWidget*>> order = {
        {"scaleLengthEdit", ui.scaleLengthEdit},
        {"intervalCoefEdit", ui.intervalCoefEdit},
        {"calculateButton", ui.calculateButton},
        {"fretCountList", ui.fretCountList},
        {"fretTable", ui.fretTable},
        {"stringCountList", ui.stringCountList},
        {"exitButton", ui.exitButton},
        {"scaleLengthEdit", ui.scaleLengthEdit}};
    ASSERT_EQ(QApplication::focusWidget(), ui.scaleLengthEdit);
    for (size_t i = 1; i < order.size(); ++i) {
        SCOPED_TRACE(std::string("from ") + order[i - 1].first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i].second) << "expected " << order[i].first;
    }
    // Shift+Tab walks the same cycle in reverse, ending at the first edit.
    for (size_t i = order.size() - 1; i > 0; --i) {
        SCOPED_TRACE(std::string("back from ") + order[i].first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[i - 1].second);
    }
    // The picture frame and view take no focus, which is why Tab skips them.
    EXPECT_EQ(ui.pictureFrame->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(ui.pictureView->focusPolicy(), Qt::NoFocus);
}

// One client size with the geometry expected for each anchored control. The credit label is
// checked by its top only, since its left stays at 8.
struct ResizeCase {
    const char* name;
    QSize client;
    QRect scrollBox, grid, button2;
    int label6Top;
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
void PrintTo(const ResizeCase& c, std::ostream* out) {
    *out << c.name;
}

class AnchorTest : public FormFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(AnchorTest, AnchoredControlsKeepTheirDistancesToTheEdges) {
    const ResizeCase& c = GetParam();
    MainWindow& f = show();
    // Grows or shrinks the whole window by the client difference, so the frame and menu bar keep
    // their size and the client area becomes exactly c.client.
    f.resize(f.size() + (c.client - f.centralWidget()->size()));
    ASSERT_EQ(f.centralWidget()->size(), c.client);
    // The frame and grid stretch with the client while the exit button and credit label follow the
    // bottom or right edges. For example, Larger adds 151 × 238: the frame becomes 497 + 151 = 648
    // wide and 416 + 238 = 654 high, the grid 256 + 238 = 494 high, and the exit button moves to
    // (765 + 151, 434 + 238) = (916, 672).
    EXPECT_EQ(ui.pictureFrame->geometry(), c.scrollBox);
    EXPECT_EQ(ui.fretTable->geometry(), c.grid);
    EXPECT_EQ(ui.exitButton->geometry(), c.button2);
    EXPECT_EQ(ui.creditLabel->geometry().topLeft(), QPoint(8, c.label6Top));
    // Controls anchored to the top-left corner stay put.
    EXPECT_EQ(ui.scaleLengthEdit->geometry(), QRect(120, 8, 121, 21));
    EXPECT_EQ(ui.calculateButton->geometry(), QRect(136, 104, 105, 25));
    EXPECT_EQ(ui.stringCountList->geometry(), QRect(120, 80, 121, 21));
}

// Smaller shrinks the client by 149 × 62: 497 − 149 = 348, 416 − 62 = 354, 256 − 62 = 194, and the
// exit button moves to (616, 372) with the label top at 382.
INSTANTIATE_TEST_SUITE_P(Sizes, AnchorTest,
                         ::testing::Values(ResizeCase{"Designed",
                                                      {849, 462},
                                                      {344, 16, 497, 416},
                                                      {8, 176, 329, 256},
                                                      {765, 434, 75, 25},
                                                      444},
                                           ResizeCase{"Larger",
                                                      {1000, 700},
                                                      {344, 16, 648, 654},
                                                      {8, 176, 329, 494},
                                                      {916, 672, 75, 25},
                                                      682},
                                           ResizeCase{"Smaller",
                                                      {700, 400},
                                                      {344, 16, 348, 354},
                                                      {8, 176, 329, 194},
                                                      {616, 372, 75, 25},
                                                      382}),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) {
                             // The case name becomes the test name's suffix, so each size appears
                             // as its own test.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace grifograf::test
