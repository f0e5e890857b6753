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

struct Placed {
    const char* name;
    QWidget* control;
    QRect rect;  // for a label: left and top; its size is that of its text
    QString text;
    bool isLabel;
};

std::vector<Placed> designedControls(MainWindow& f) {
    return {
        {"scaleLengthLabel",
         f.scaleLengthLabel,
         {45, 11, 0, 0},
         QStringLiteral("Mензура; M = "),
         true},
        {"scaleLengthEdit", f.scaleLengthEdit, {120, 8, 121, 21}, QStringLiteral("647,7"), false},
        {"scaleLengthUnitLabel",
         f.scaleLengthUnitLabel,
         {248, 11, 0, 0},
         QStringLiteral("мм"),
         true},
        {"intervalCoefLabel",
         f.intervalCoefLabel,
         {5, 34, 0, 0},
         QStringLiteral("Коэф. интервала; K = "),
         true},
        {"intervalCoefEdit",
         f.intervalCoefEdit,
         {120, 32, 121, 21},
         QStringLiteral("1,05946"),
         false},
        {"intervalCoefUnitLabel",
         f.intervalCoefUnitLabel,
         {248, 35, 0, 0},
         QStringLiteral("мм"),
         true},
        {"fretCountLabel", f.fretCountLabel, {45, 60, 0, 0}, QStringLiteral("Кол-во ладов"), true},
        {"fretCountList", f.fretCountList, {120, 56, 121, 21}, QStringLiteral("21"), false},
        {"stringCountLabel",
         f.stringCountLabel,
         {48, 83, 0, 0},
         QStringLiteral("Кол-во струн"),
         true},
        {"stringCountList", f.stringCountList, {120, 80, 121, 21}, QStringLiteral("6"), false},
        {"calculateButton",
         f.calculateButton,
         {136, 104, 105, 25},
         QStringLiteral("Сделать расчет"),
         false},
        {"firstColumnLabel",
         f.firstColumnLabel,
         {24, 136, 0, 0},
         QStringLiteral("1 столбец - Номер лада"),
         true},
        {"secondColumnLabel",
         f.secondColumnLabel,
         {24, 152, 0, 0},
         QStringLiteral("2 столбец - Расстояние от верхнего порожка до лада (в мм)"),
         true},
        {"fretTable", f.fretTable, {8, 176, 329, 256}, {}, false},
        {"pictureFrame", f.pictureFrame, {344, 16, 497, 416}, {}, false},
        {"creditLabel",
         f.creditLabel,
         {8, 444, 0, 0},
         QStringLiteral("Расчета ладов по грифу взят с https://en.wikipedia.org/wiki/Fret"),
         true},
        {"exitButton", f.exitButton, {765, 434, 75, 25}, QStringLiteral("выход"), false},
    };
}

TEST_F(LayoutTest, EveryControlStandsWhereDesignedWithItsText) {
    MainWindow& f = show();
    ASSERT_EQ(f.centralWidget()->size(), QSize(849, 462));
    const QFontMetrics metrics(f.font());
    for (const Placed& c : designedControls(f)) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->parentWidget(), f.centralWidget());
        EXPECT_EQ(textOf(c.control), c.text);
        QRect expected = c.rect;
        if (c.isLabel) {
            expected.setSize({metrics.horizontalAdvance(c.text), 13});
        }
        EXPECT_EQ(c.control->geometry(), expected);
    }
    EXPECT_EQ(f.pictureView->parentWidget()->parentWidget(), f.pictureFrame->viewport());
    EXPECT_EQ(f.pictureView->pos(), QPoint(11, 11));
}

TEST_F(LayoutTest, EveryControlIsFoundByItsComponentName) {
    MainWindow& f = show();
    const std::pair<const char*, QObject*> named[] = {
        {"Edit1", f.scaleLengthEdit},
        {"Edit2", f.intervalCoefEdit},
        {"Label1", f.scaleLengthLabel},
        {"Label2", f.intervalCoefLabel},
        {"Label3", f.scaleLengthUnitLabel},
        {"Label4", f.intervalCoefUnitLabel},
        {"Label5", f.fretCountLabel},
        {"Label6", f.creditLabel},
        {"Label7", f.stringCountLabel},
        {"Label8", f.firstColumnLabel},
        {"Label9", f.secondColumnLabel},
        {"Button1", f.calculateButton},
        {"Button2", f.exitButton},
        {"ComboBox1", f.fretCountList},
        {"ComboBox2", f.stringCountList},
        {"StringGrid1", f.fretTable},
        {"ScrollBox1", f.pictureFrame},
        {"Image1", f.pictureView},
        {"MainMenu1", f.mainMenu},
        {"N1", f.fileMenu},
        {"html1", f.saveTableAction},
        {"bmp1", f.savePictureAction},
        {"pdf1", f.saveTemplatePdfAction},
        {"svg1", f.saveTemplateSvgAction},
        {"dxf1", f.saveTemplateDxfAction},
        {"csv1", f.saveTemplateCsvAction},
        {"templateSettings1", f.templateSettingsAction},
        {"N2", f.aboutAction},
    };
    for (const auto& [name, control] : named) {
        EXPECT_EQ(f.findChild<QObject*>(QLatin1String(name)), control) << name;
    }
}

TEST_F(LayoutTest, NoLabelRunsUnderTheControlBesideIt) {
    MainWindow& f = show();
    struct Pair {
        const char* name;
        QWidget* label;
        QWidget* beside;
    };
    for (const Pair& p : {Pair{"scaleLengthLabel", f.scaleLengthLabel, f.scaleLengthEdit},
                          Pair{"intervalCoefLabel", f.intervalCoefLabel, f.intervalCoefEdit},
                          Pair{"fretCountLabel", f.fretCountLabel, f.fretCountList},
                          Pair{"stringCountLabel", f.stringCountLabel, f.stringCountList},
                          Pair{"secondColumnLabel", f.secondColumnLabel, f.pictureFrame}}) {
        EXPECT_LT(p.label->geometry().right(), p.beside->geometry().left()) << p.name;
    }
}

TEST_F(LayoutTest, WindowOpensAtItsDesignedPlaceWithItsCaptionAndFont) {
    MainWindow& f = show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Грифограф"));
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(237, 156));
    EXPECT_EQ(f.font().pixelSize(), 11);
    EXPECT_EQ(f.font().families().value(0), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.centralWidget()->backgroundRole(), QPalette::Button);
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 96);
    EXPECT_EQ(fontPixelSize(8), 11);
}

TEST_F(LayoutTest, EditBoxesTakeATextOfAnyLength) {
    MainWindow& f = create();
    const QString longText(100000, u'7');
    for (QLineEdit* edit : {f.scaleLengthEdit, f.intervalCoefEdit}) {
        edit->setText(longText);
        EXPECT_EQ(edit->text(), longText);
    }
}

TEST_F(LayoutTest, ListsOfferTheirEntriesOnlyWithTheDesignedSelection) {
    MainWindow& f = create();
    struct List {
        QComboBox* list;
        int first, last;
        QString selected;
    };
    for (const List& l : {List{f.fretCountList, 2, 50, "21"}, List{f.stringCountList, 4, 6, "6"}}) {
        SCOPED_TRACE(l.selected.toStdString());
        EXPECT_FALSE(l.list->isEditable());
        EXPECT_EQ(l.list->maxVisibleItems(), 8);
        ASSERT_EQ(l.list->count(), l.last - l.first + 1);
        for (int i = 0; i < l.list->count(); ++i) {
            EXPECT_EQ(l.list->itemText(i), QString::number(l.first + i));
        }
        EXPECT_EQ(l.list->currentText(), l.selected);
    }
}

// Measured on the opened popup: where it stands, how many entries its view
// shows whole, and how high each is.
TEST_F(LayoutTest, OpenListsShowEightEntriesOfThirteenBelowTheControlAndScroll) {
    MainWindow& f = show();
    struct List {
        const char* name;
        QComboBox* list;
        int shown;
        bool scrolls;
    };
    for (const List& l : {List{"fretCountList", f.fretCountList, 8, true},
                          List{"stringCountList", f.stringCountList, 3, false}}) {
        SCOPED_TRACE(l.name);
        l.list->setFocus();
        QTest::keyClick(l.list, Qt::Key_F4);
        QAbstractItemView* view = l.list->view();
        QWidget* popup = view->window();
        ASSERT_TRUE(popup->isVisible());
        ASSERT_EQ(QApplication::activePopupWidget(), popup);

        // Below the control, as wide as it, its top on the control's bottom row.
        const QRect control(l.list->mapToGlobal(QPoint(0, 0)), l.list->size());
        EXPECT_EQ(popup->geometry().topLeft(), control.bottomLeft());
        EXPECT_EQ(popup->width(), control.width());
        // The entries inside a frame of one pixel.
        EXPECT_EQ(view->viewport()->height(), l.shown * 13);
        EXPECT_EQ(popup->height(), l.shown * 13 + 2);

        std::vector<int> whole;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QRect entry = view->visualRect(view->model()->index(row, 0));
            EXPECT_EQ(entry.height(), 13) << "entry " << row;
            if (view->viewport()->rect().contains(entry)) {
                whole.push_back(row);
            }
        }
        ASSERT_EQ(whole.size(), static_cast<size_t>(l.shown));
        EXPECT_EQ(whole.back() - whole.front() + 1, l.shown);
        // The selection is in sight when the list opens.
        const int selected = l.list->currentIndex();
        EXPECT_TRUE(std::find(whole.begin(), whole.end(), selected) != whole.end());
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), l.scrolls);

        // The last entry scrolls into sight.
        QTest::keyClick(view, Qt::Key_End);
        const QRect last = view->visualRect(view->model()->index(view->model()->rowCount() - 1, 0));
        EXPECT_EQ(last.bottom(), view->viewport()->rect().bottom());
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST_F(LayoutTest, MenuHoldsTheSaveCommandsTheTemplateCommandsAndTheAboutCommand) {
    MainWindow& f = create();
    ASSERT_EQ(f.mainMenu, f.menuBar());
    const QList<QAction*> bar = f.mainMenu->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0], f.fileMenu->menuAction());
    EXPECT_EQ(bar[1], f.aboutAction);
    EXPECT_EQ(f.fileMenu->title(), QStringLiteral("Файл"));
    EXPECT_EQ(f.aboutAction->text(), QStringLiteral("О программе"));
    EXPECT_EQ(f.aboutAction->menu(), nullptr);
    // The two commands first and unchanged; the template's below a separator,
    // then its printing.
    const QList<QAction*> file = f.fileMenu->actions();
    ASSERT_EQ(file.size(), 10);
    EXPECT_EQ(file[0], f.saveTableAction);
    EXPECT_EQ(file[1], f.savePictureAction);
    EXPECT_TRUE(file[2]->isSeparator());
    const std::pair<QAction*, QString> commands[] = {
        {f.saveTableAction, QStringLiteral("Сохранить таблицу в html")},
        {f.savePictureAction, QStringLiteral("Сохранить рисунок в bmp")},
        {f.saveTemplatePdfAction, QStringLiteral("Сохранить шаблон в pdf\u2026")},
        {f.saveTemplateSvgAction, QStringLiteral("Сохранить шаблон в svg\u2026")},
        {f.saveTemplateDxfAction, QStringLiteral("Сохранить шаблон в dxf\u2026")},
        {f.saveTemplateCsvAction, QStringLiteral("Сохранить таблицу в csv\u2026")},
        {f.templateSettingsAction, QStringLiteral("Параметры шаблона\u2026")},
        {f.previewTemplateAction, QStringLiteral("Предварительный просмотр шаблона\u2026")},
        {f.printTemplateAction, QStringLiteral("Печать шаблона\u2026")},
    };
    for (int i = 0; i < 9; ++i) {
        const auto& [action, text] = commands[i];
        EXPECT_EQ(file[i < 2 ? i : i + 1], action) << i;
        EXPECT_EQ(action->text(), text) << i;
        EXPECT_TRUE(action->isEnabled()) << i;
    }
    for (QAction* action :
         {f.fileMenu->menuAction(), f.saveTableAction, f.savePictureAction, f.aboutAction,
          f.saveTemplatePdfAction, f.saveTemplateSvgAction, f.saveTemplateDxfAction,
          f.saveTemplateCsvAction, f.templateSettingsAction, f.previewTemplateAction,
          f.printTemplateAction}) {
        EXPECT_FALSE(action->isSeparator());
        EXPECT_TRUE(action->shortcut().isEmpty());
        EXPECT_FALSE(action->isCheckable());
    }
}

TEST_F(LayoutTest, CreatingTheWindowRunsNoCommand) {
    MainWindow& f = create();
    EXPECT_EQ(f.fretTable->rowCountWithHeader(), 5);
    EXPECT_EQ(f.fretTable->cellText(0, 0), "");
    EXPECT_EQ(f.pictureView->image().picture(), nullptr);
    EXPECT_EQ(f.pictureView->image().width(), 270);
    EXPECT_EQ(f.pictureView->image().height(), 310);
    EXPECT_EQ(f.pictureView->size(), QSize(270, 310));
    EXPECT_TRUE(shower.boxes.empty());
}

TEST_F(LayoutTest, GridIsTwoFixedColumnsOfReadOnlyCellsUnderAFixedHeaderRow) {
    MainWindow& f = show();
    FretTableView* grid = f.fretTable;
    EXPECT_EQ(grid->model()->columnCount(), 2);
    // Cells of 87 and 88 by 24, each followed by a grid line of 1.
    EXPECT_EQ(grid->columnWidth(0), 88);
    EXPECT_EQ(grid->columnWidth(1), 89);
    EXPECT_EQ(grid->rowHeight(0), 25);
    EXPECT_EQ(grid->horizontalHeader()->height(), 25);
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_FALSE(grid->horizontalHeader()->sectionsMovable());
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems);
}

TEST_F(LayoutTest, TypingIntoTheGridChangesNoCell) {
    MainWindow& f = show();
    f.fretTable->setFocus();
    f.fretTable->setCurrentIndex(f.fretTable->model()->index(0, 1));
    QTest::keyClicks(f.fretTable, "12");
    QTest::keyClick(f.fretTable, Qt::Key_F2);
    QTest::keyClick(f.fretTable, Qt::Key_Return);
    QTest::mouseDClick(f.fretTable->viewport(), Qt::LeftButton, {},
                       f.fretTable->visualRect(f.fretTable->currentIndex()).center());
    EXPECT_EQ(f.fretTable->findChild<QLineEdit*>(), nullptr) << "an editor opened";
    EXPECT_EQ(f.fretTable->cellText(1, 1), "36,4");
    EXPECT_EQ(f.fretTable->model()->data(f.fretTable->model()->index(0, 1)).toString(),
              QStringLiteral("36,4"));
}

TEST_F(LayoutTest, TabWalksTheControlsInTheirOrderAndTheFocusStartsInEdit1) {
    MainWindow& f = show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const std::vector<std::pair<const char*, QWidget*>> order = {
        {"scaleLengthEdit", f.scaleLengthEdit},
        {"intervalCoefEdit", f.intervalCoefEdit},
        {"calculateButton", f.calculateButton},
        {"fretCountList", f.fretCountList},
        {"fretTable", f.fretTable},
        {"stringCountList", f.stringCountList},
        {"exitButton", f.exitButton},
        {"scaleLengthEdit", f.scaleLengthEdit}};
    ASSERT_EQ(QApplication::focusWidget(), f.scaleLengthEdit);
    for (size_t i = 1; i < order.size(); ++i) {
        SCOPED_TRACE(std::string("from ") + order[i - 1].first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i].second) << "expected " << order[i].first;
    }
    for (size_t i = order.size() - 1; i > 0; --i) {
        SCOPED_TRACE(std::string("back from ") + order[i].first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[i - 1].second);
    }
    EXPECT_EQ(f.pictureFrame->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.pictureView->focusPolicy(), Qt::NoFocus);
}

struct ResizeCase {
    const char* name;
    QSize client;
    QRect scrollBox, grid, button2;
    int label6Top;
};

void PrintTo(const ResizeCase& c, std::ostream* out) {
    *out << c.name;
}

class AnchorTest : public FormFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(AnchorTest, AnchoredControlsKeepTheirDistancesToTheEdges) {
    const ResizeCase& c = GetParam();
    MainWindow& f = show();
    f.resize(f.size() + (c.client - f.centralWidget()->size()));
    ASSERT_EQ(f.centralWidget()->size(), c.client);
    EXPECT_EQ(f.pictureFrame->geometry(), c.scrollBox);
    EXPECT_EQ(f.fretTable->geometry(), c.grid);
    EXPECT_EQ(f.exitButton->geometry(), c.button2);
    EXPECT_EQ(f.creditLabel->geometry().topLeft(), QPoint(8, c.label6Top));
    // Controls anchored to the top-left corner stay put.
    EXPECT_EQ(f.scaleLengthEdit->geometry(), QRect(120, 8, 121, 21));
    EXPECT_EQ(f.calculateButton->geometry(), QRect(136, 104, 105, 25));
    EXPECT_EQ(f.stringCountList->geometry(), QRect(120, 80, 121, 21));
}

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
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace grifograf::test
