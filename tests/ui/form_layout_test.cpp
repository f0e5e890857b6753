// The window as designed: controls, texts, geometry, anchors, menu, tab order.

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "picture_frame.h"
#include "string_grid.h"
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

std::vector<Placed> designedControls(TForm1& f) {
    return {
        {"Label1", f.Label1, {45, 11, 0, 0}, QStringLiteral("Mензура; M = "), true},
        {"Edit1", f.Edit1, {120, 8, 121, 21}, QStringLiteral("647,7"), false},
        {"Label3", f.Label3, {248, 11, 0, 0}, QStringLiteral("мм"), true},
        {"Label2", f.Label2, {5, 34, 0, 0}, QStringLiteral("Коэф. интервала; K = "), true},
        {"Edit2", f.Edit2, {120, 32, 121, 21}, QStringLiteral("1,05946"), false},
        {"Label4", f.Label4, {248, 35, 0, 0}, QStringLiteral("мм"), true},
        {"Label5", f.Label5, {45, 60, 0, 0}, QStringLiteral("Кол-во ладов"), true},
        {"ComboBox1", f.ComboBox1, {120, 56, 121, 21}, QStringLiteral("21"), false},
        {"Label7", f.Label7, {48, 83, 0, 0}, QStringLiteral("Кол-во струн"), true},
        {"ComboBox2", f.ComboBox2, {120, 80, 121, 21}, QStringLiteral("6"), false},
        {"Button1", f.Button1, {136, 104, 105, 25}, QStringLiteral("Сделать расчет"), false},
        {"Label8", f.Label8, {24, 136, 0, 0}, QStringLiteral("1 столбец - Номер лада"), true},
        {"Label9",
         f.Label9,
         {24, 152, 0, 0},
         QStringLiteral("2 столбец - Расстояние от верхнего порожка до лада (в мм)"),
         true},
        {"StringGrid1", f.StringGrid1, {8, 176, 329, 256}, {}, false},
        {"ScrollBox1", f.ScrollBox1, {344, 16, 497, 416}, {}, false},
        {"Label6",
         f.Label6,
         {8, 444, 0, 0},
         QStringLiteral("Расчета ладов по грифу взят с https://en.wikipedia.org/wiki/Fret"),
         true},
        {"Button2", f.Button2, {765, 434, 75, 25}, QStringLiteral("выход"), false},
    };
}

TEST_F(LayoutTest, EveryControlStandsWhereDesignedWithItsText) {
    TForm1& f = show();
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
    EXPECT_EQ(f.Image1->parentWidget()->parentWidget(), f.ScrollBox1->viewport());
    EXPECT_EQ(f.Image1->pos(), QPoint(11, 11));
}

TEST_F(LayoutTest, NoLabelRunsUnderTheControlBesideIt) {
    TForm1& f = show();
    struct Pair {
        const char* name;
        QWidget* label;
        QWidget* beside;
    };
    for (const Pair& p :
         {Pair{"Label1", f.Label1, f.Edit1}, Pair{"Label2", f.Label2, f.Edit2},
          Pair{"Label5", f.Label5, f.ComboBox1}, Pair{"Label7", f.Label7, f.ComboBox2},
          Pair{"Label9", f.Label9, f.ScrollBox1}}) {
        EXPECT_LT(p.label->geometry().right(), p.beside->geometry().left()) << p.name;
    }
}

TEST_F(LayoutTest, WindowOpensAtItsDesignedPlaceWithItsCaptionAndFont) {
    TForm1& f = show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Грифограф"));
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(237, 156));
    EXPECT_EQ(f.font().pixelSize(), 11);
    EXPECT_EQ(f.font().families().value(0), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.centralWidget()->backgroundRole(), QPalette::Button);
}

TEST_F(LayoutTest, EditBoxesTakeATextOfAnyLength) {
    TForm1& f = create();
    const QString longText(100000, u'7');
    for (QLineEdit* edit : {f.Edit1, f.Edit2}) {
        edit->setText(longText);
        EXPECT_EQ(edit->text(), longText);
    }
}

TEST_F(LayoutTest, ListsOfferTheirEntriesOnlyWithTheDesignedSelection) {
    TForm1& f = create();
    struct List {
        QComboBox* list;
        int first, last;
        QString selected;
    };
    for (const List& l : {List{f.ComboBox1, 2, 50, "21"}, List{f.ComboBox2, 4, 6, "6"}}) {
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

TEST_F(LayoutTest, MenuHoldsTheTwoSaveCommandsAndTheAboutCommand) {
    TForm1& f = create();
    ASSERT_EQ(f.MainMenu1, f.menuBar());
    const QList<QAction*> bar = f.MainMenu1->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0], f.N1->menuAction());
    EXPECT_EQ(bar[1], f.N2);
    EXPECT_EQ(f.N1->title(), QStringLiteral("Файл"));
    EXPECT_EQ(f.N2->text(), QStringLiteral("О программе"));
    EXPECT_EQ(f.N2->menu(), nullptr);
    const QList<QAction*> file = f.N1->actions();
    ASSERT_EQ(file.size(), 2);
    EXPECT_EQ(file[0], f.html1);
    EXPECT_EQ(file[1], f.bmp1);
    EXPECT_EQ(f.html1->text(), QStringLiteral("Сохранить таблицу в html"));
    EXPECT_EQ(f.bmp1->text(), QStringLiteral("Сохранить рисунок в bmp"));
    for (QAction* action : {f.N1->menuAction(), f.html1, f.bmp1, f.N2}) {
        EXPECT_FALSE(action->isSeparator());
        EXPECT_TRUE(action->shortcut().isEmpty());
        EXPECT_FALSE(action->isCheckable());
    }
}

TEST_F(LayoutTest, CreatingTheWindowRunsNoCommand) {
    TForm1& f = create();
    EXPECT_EQ(f.StringGrid1->RowCount(), 5);
    EXPECT_EQ(f.StringGrid1->Cells(0, 0), "");
    EXPECT_EQ(f.Image1->image().picture(), nullptr);
    EXPECT_EQ(f.Image1->image().Width(), 270);
    EXPECT_EQ(f.Image1->image().Height(), 310);
    EXPECT_EQ(f.Image1->size(), QSize(270, 310));
    EXPECT_TRUE(shower.boxes.empty());
}

TEST_F(LayoutTest, GridIsTwoFixedColumnsOfReadOnlyCellsUnderAFixedHeaderRow) {
    TForm1& f = show();
    TStringGrid* grid = f.StringGrid1;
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
    TForm1& f = show();
    f.StringGrid1->setFocus();
    f.StringGrid1->setCurrentIndex(f.StringGrid1->model()->index(0, 1));
    QTest::keyClicks(f.StringGrid1, "12");
    QTest::keyClick(f.StringGrid1, Qt::Key_F2);
    QTest::keyClick(f.StringGrid1, Qt::Key_Return);
    QTest::mouseDClick(f.StringGrid1->viewport(), Qt::LeftButton, {},
                       f.StringGrid1->visualRect(f.StringGrid1->currentIndex()).center());
    EXPECT_EQ(f.StringGrid1->findChild<QLineEdit*>(), nullptr) << "an editor opened";
    EXPECT_EQ(f.StringGrid1->Cells(1, 1), "36,4");
    EXPECT_EQ(f.StringGrid1->model()->data(f.StringGrid1->model()->index(0, 1)).toString(),
              QStringLiteral("36,4"));
}

TEST_F(LayoutTest, TabWalksTheControlsInTheirOrderAndTheFocusStartsInEdit1) {
    TForm1& f = show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const std::vector<std::pair<const char*, QWidget*>> order = {{"Edit1", f.Edit1},
                                                                 {"Edit2", f.Edit2},
                                                                 {"Button1", f.Button1},
                                                                 {"ComboBox1", f.ComboBox1},
                                                                 {"StringGrid1", f.StringGrid1},
                                                                 {"ComboBox2", f.ComboBox2},
                                                                 {"Button2", f.Button2},
                                                                 {"Edit1", f.Edit1}};
    ASSERT_EQ(QApplication::focusWidget(), f.Edit1);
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
    EXPECT_EQ(f.ScrollBox1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.Image1->focusPolicy(), Qt::NoFocus);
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
    TForm1& f = show();
    f.resize(f.size() + (c.client - f.centralWidget()->size()));
    ASSERT_EQ(f.centralWidget()->size(), c.client);
    EXPECT_EQ(f.ScrollBox1->geometry(), c.scrollBox);
    EXPECT_EQ(f.StringGrid1->geometry(), c.grid);
    EXPECT_EQ(f.Button2->geometry(), c.button2);
    EXPECT_EQ(f.Label6->geometry().topLeft(), QPoint(8, c.label6Top));
    // Controls anchored to the top-left corner stay put.
    EXPECT_EQ(f.Edit1->geometry(), QRect(120, 8, 121, 21));
    EXPECT_EQ(f.Button1->geometry(), QRect(136, 104, 105, 25));
    EXPECT_EQ(f.ComboBox2->geometry(), QRect(120, 80, 121, 21));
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
