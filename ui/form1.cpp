/*
 * Builds the main window and turns its events into commands. The client area reports each resize
 * to anchors_, which re-places the labels, edit boxes, lists, buttons, result grid and picture
 * scroll box from their designed rectangles. The constructor makes the controls, then the menu,
 * then the save dialogs, then the tab order and the signal connections, so every pointer exists
 * before it is chained or connected. Each handler runs through guarded, and each calculation reads
 * the current texts of Edit1, Edit2, ComboBox1 and ComboBox2 together with decimalSeparator_,
 * which is read once at start and again on a locale change.
 */
#include "form1.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <limits>

#include "application.h"
#include "bitmap_file.h"
#include "decimal_separator.h"
#include "fretboard.h"
#include "message_boxes.h"
#include "picture_frame.h"
#include "reporting.h"
#include "save_dialogs.h"
#include "string_grid.h"
#include "table_page.h"
#include "text_shapes.h"

#ifndef GRIFOGRAF_CONTACT
#error "GRIFOGRAF_CONTACT must name the contact address of the About box"
#endif

namespace grifograf {

namespace {

// The window's top-left corner on the screen, given to move() at the end of construction.
constexpr QPoint DesignedPosition{237, 156};
// Image1 starts at InitialImageSize and sits at this offset inside ScrollBox1.
constexpr QPoint ImagePosition{11, 11};
constexpr QSize InitialImageSize{270, 310};
// Converted to pixels by FontPixelSize before it goes on the window's font.
constexpr int FontPointSize = 8;
constexpr int LabelHeight = 13;  // the text cell of the designed font
// How many entries an open list shows before it scrolls.
constexpr int ListRows = 8;

const char* const CreditAddress = "https://en.wikipedia.org/wiki/Fret";

// The client area: tells the window whenever its size changes.
class ClientArea : public QWidget {
public:
    explicit ClientArea(std::function<void(QSize)> resized) : resized_(std::move(resized)) {}

protected:
    // resized_ runs before the base handler, so the controls are already placed for the new size
    // when the rest of the resize is handled.
    void resizeEvent(QResizeEvent* event) override {
        resized_(event->size());
        QWidget::resizeEvent(event);
    }

private:
    std::function<void(QSize)> resized_;
};

}  // namespace

// No save dialogs are given here, so the window makes Qt's own.
FormServices standardFormServices(FailureReporter& reporter, MessageShower& messages) {
    return FormServices{reporter, messages, SystemDecimalSeparator};
}

// decimalSeparator_ is initialised from services_ after services_ has been moved in; this works
// only because services_ is declared before decimalSeparator_ in the class.
TForm1::TForm1(FormServices services)
    : services_(std::move(services)), decimalSeparator_(services_.decimalSeparator()) {
    setWindowTitle(QStringLiteral("Грифограф"));
    // Where "MS Sans Serif" is missing, a face of the same widths keeps every
    // label clear of the control beside it.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(FontPixelSize(FontPointSize));
    setFont(font);

    // Every size the client area takes goes to anchors_.place, which lays out the controls that
    // createControls adds below.
    auto* client = new ClientArea([this](QSize size) { anchors_.place(size); });
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    createControls(client);
    createMenu();
    // A dialog handed in through services is taken over; otherwise a Qt dialog parented to the
    // window is made.
    SaveDialog1 = services_.saveDialog ? std::move(services_.saveDialog)
                                       : std::make_unique<QtSaveDialog>(this);
    SavePictureDialog1 = services_.savePictureDialog ? std::move(services_.savePictureDialog)
                                                     : std::make_unique<QtSavePictureDialog>(this);
    chainTabOrder();
    wireEvents();

    move(DesignedPosition);
    // The menu bar's height is added so that the client area below it gets exactly
    // DesignedClientSize, the size the anchors' rectangles refer to.
    resize(DesignedClientSize.width(),
           DesignedClientSize.height() + MainMenu1->sizeHint().height());
    Edit1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::createControls(QWidget* client) {
    // Measured with the window's font set above, so label widths match the text as it is drawn.
    const QFontMetrics metrics(font());
    // A label takes the width of its text.
    auto label = [&](int left, int top, const QString& text, int anchors = DefaultAnchors) {
        auto* control = new QLabel(text, client);
        control->setTextFormat(Qt::PlainText);
        // A label is at least LabelHeight tall, and taller when the font's line is: a line height
        // of 15 gives 15, one of 11 gives 13.
        anchors_.add(control,
                     QRect(left, top, metrics.horizontalAdvance(text),
                           std::max(LabelHeight, metrics.height())),
                     anchors);
        return control;
    };
    auto edit = [&](QRect rect, const std::string& text) {
        auto* control = new QLineEdit(QString::fromStdString(text), client);
        // Lifts QLineEdit's default limit of 32767 characters.
        control->setMaxLength(std::numeric_limits<int>::max());
        anchors_.add(control, rect);
        return control;
    };
    auto button = [&](QRect rect, const QString& text, int anchors = DefaultAnchors) {
        auto* control = new QPushButton(text, client);
        // No default button: Enter in an edit box starts nothing.
        control->setAutoDefault(false);
        control->setDefault(false);
        anchors_.add(control, rect, anchors);
        return control;
    };
    // The entries are the numbers first..last, and `selected` is a value rather than an index, so
    // it is turned into a row by subtracting `first`.
    auto list = [&](QRect rect, int first, int last, int selected) {
        auto* control = new QComboBox(client);
        for (int value = first; value <= last; ++value) {
            control->addItem(QString::number(value));
        }
        // This runs before wireEvents connects currentIndexChanged, so the initial selection
        // starts no calculation.
        control->setCurrentIndex(selected - first);
        control->setMaxVisibleItems(ListRows);
        anchors_.add(control, rect);
        return control;
    };

    Label1 = label(45, 11, QStringLiteral("Mензура; M = "));
    Edit1 = edit({120, 8, 121, 21}, DefaultScaleLengthText(decimalSeparator_));
    Label3 = label(248, 11, QStringLiteral("мм"));
    Label2 = label(5, 34, QStringLiteral("Коэф. интервала; K = "));
    Edit2 = edit({120, 32, 121, 21}, DefaultIntervalCoefText(decimalSeparator_));
    Label4 = label(248, 35, QStringLiteral("мм"));
    Label5 = label(45, 60, QStringLiteral("Кол-во ладов"));
    // From 2 up, selecting 21 gives index 19.
    ComboBox1 = list({120, 56, 121, 21}, 2, MaxFrets, 21);
    Label7 = label(48, 83, QStringLiteral("Кол-во струн"));
    // Entries 4, 5 and 6; selecting 6 gives index 2.
    ComboBox2 = list({120, 80, 121, 21}, 4, 6, 6);
    Button1 = button({136, 104, 105, 25}, QStringLiteral("Сделать расчет"));
    Label8 = label(24, 136, QStringLiteral("1 столбец - Номер лада"));
    Label9 =
        label(24, 152, QStringLiteral("2 столбец - Расстояние от верхнего порожка до лада (в мм)"));

    StringGrid1 = new TStringGrid(client);
    // Anchored to the top and bottom, the grid grows in height with the window and keeps its
    // width.
    anchors_.add(StringGrid1, {8, 176, 329, 256}, akLeft | akTop | akBottom);

    ScrollBox1 = new TScrollBox(client);
    // Anchored to all four edges, the scroll box stretches both ways and takes up the extra width.
    anchors_.add(ScrollBox1, {344, 16, 497, 416}, akLeft | akTop | akRight | akBottom);
    Image1 = new TImage(InitialImageSize.width(), InitialImageSize.height());
    ScrollBox1->holdImage(Image1, ImagePosition.x(), ImagePosition.y());

    Label6 = label(8, 444,
                   QStringLiteral("Расчета ладов по грифу взят с ") + QLatin1String(CreditAddress),
                   akLeft | akBottom);
    // Keeps its distance to the right and bottom edges, so it follows the window's corner.
    Button2 = button({765, 434, 75, 25}, QStringLiteral("выход"), akRight | akBottom);
}

void TForm1::createMenu() {
    MainMenu1 = menuBar();
    N1 = MainMenu1->addMenu(QStringLiteral("Файл"));
    html1 = N1->addAction(QStringLiteral("Сохранить таблицу в html"));
    bmp1 = N1->addAction(QStringLiteral("Сохранить рисунок в bmp"));
    N2 = MainMenu1->addAction(QStringLiteral("О программе"));
}

void TForm1::chainTabOrder() {
    // Each control is chained to the one listed before it, so Tab visits them in this order.
    QWidget* const order[] = {Edit1, Edit2, Button1, ComboBox1, StringGrid1, ComboBox2, Button2};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TForm1::wireEvents() {
    // Connected after the initial selections, which therefore run nothing.
    connect(Button1, &QPushButton::clicked, this,
            [this] { guarded([this] { Button1Click(Button1); }); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { ComboBox1Change(ComboBox1); }); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { ComboBox2Change(ComboBox2); }); });
    connect(html1, &QAction::triggered, this, [this] { guarded([this] { html1Click(html1); }); });
    connect(bmp1, &QAction::triggered, this, [this] { guarded([this] { bmp1Click(bmp1); }); });
    connect(N2, &QAction::triggered, this, [this] { guarded([this] { N2Click(N2); }); });
    // "выход" ends the program, as its caption says.
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
}

void TForm1::guarded(const std::function<void()>& handler) {
    runGuarded(services_.reporter, handler);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    // The list texts are the numbers shown in the lists, not their indexes.
    const CommandInputs inputs{{Edit1->text().toStdString(), Edit2->text().toStdString(),
                                ComboBox1->currentText().toStdString()},
                               ComboBox2->currentText().toStdString()};
    // Writes the row count and cells into StringGrid1 and the picture into Image1's image.
    RunCalculationCommand(inputs, decimalSeparator_, *StringGrid1, Image1->image());
}

void TForm1::FormShow(QObject* Sender) {
    // The header row is filled first, so the first calculation's table shows under its captions.
    StringGrid1->setCell(0, 0, "1 столбец");
    StringGrid1->setCell(1, 0, "2 столбец");
    Button1Click(Sender);
}

void TForm1::ComboBox2Change(QObject* Sender) {
    Button1Click(Sender);
}

void TForm1::ComboBox1Change(QObject* Sender) {
    Button1Click(Sender);
}

void TForm1::html1Click(QObject* /*Sender*/) {
    // When the dialog is cancelled, nothing is written.
    if (!SaveDialog1->Execute()) {
        return;
    }
    // The texts standing in the window now, whether or not a calculation has
    // run since they were typed.
    const TablePageTexts texts{Edit1->text().toStdString(), Edit2->text().toStdString(),
                               ComboBox1->currentText().toStdString(),
                               ComboBox2->currentText().toStdString()};
    // ".html" is appended whatever the name already ends with.
    SaveTablePage(SaveDialog1->FileName().toStdString() + ".html", texts, StringGrid1->cells());
}

void TForm1::bmp1Click(QObject* /*Sender*/) {
    if (!SavePictureDialog1->Execute()) {
        return;
    }
    // The extension goes on whatever the name ends with and whatever type was listed.
    const std::string fileName = SavePictureDialog1->FileName().toStdString() + ".bmp";
    // With no bitmap in Image1, nothing is written, even though the dialog has already been
    // answered.
    const Bitmap* picture = Image1->image().picture();
    if (picture == nullptr) {
        return;
    }
    SavePictureFile(fileName, *picture);
}

void TForm1::N2Click(QObject* /*Sender*/) {
    // The box's caption is the run's title, taken from the program file's name.
    services_.messages.showMessage(
        applicationTitle(), QStringLiteral("Все вопросы о работе программы присылать сюда: ") +
                                QString::fromUtf8(GRIFOGRAF_CONTACT));
}

void TForm1::showEvent(QShowEvent* event) {
    // Sent before the window reaches the screen; minimising and restoring
    // send spontaneous show events, which run nothing.
    if (!event->spontaneous()) {
        // Runs under the same guard as the connected handlers, so a failure in the first
        // calculation is reported and the window still shows.
        guarded([this] { FormShow(this); });
    }
    QMainWindow::showEvent(event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // Only later calculations and saves use the new separator; texts already standing in Edit1
        // and Edit2 are left as they were.
        decimalSeparator_ = services_.decimalSeparator();
    }
    QMainWindow::changeEvent(event);
}

}  // namespace grifograf
