/*
 * Builds and runs the main window. The constructor sets the font and a client area whose resizes
 * drive the anchors. It takes each dialog from the services or makes Qt's own, then creates the
 * controls, the menu actions and the tab order, in that order. Every signal reaches its handler
 * through wire, so a failure goes to the reporter. calculate reads the four input texts, fills the
 * table and picture, and hands a completed result to templateCommands_, which the template,
 * preview and print commands use later. The first show that is not spontaneous writes the table
 * headers and calculates, and a locale change rereads the decimal separator.
 */
#include "main_window.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "application.h"
#include "bitmap_file.h"
#include "decimal_separator.h"
#include "drop_down_list.h"
#include "fret_table_view.h"
#include "fretboard.h"
#include "image.h"
#include "inputs.h"
#include "message_boxes.h"
#include "number_text.h"
#include "picture_frame.h"
#include "reporting.h"
#include "save_dialogs.h"
#include "table_page.h"

#ifndef GRIFOGRAF_CONTACT
#error "GRIFOGRAF_CONTACT must name the contact address of the About box"
#endif

namespace grifograf {

namespace {

// The window's top-left corner at start, in pixels; the constructor moves the window here before
// sizing it.
constexpr QPoint DesignedPosition{237, 156};
// Where the picture sits inside its frame, passed to holdImage.
constexpr QPoint ImagePosition{11, 11};
// Turned into pixels by fontPixelSize: at 96 dots per inch, 8 × 96 / 72 = 10.67, which rounds to
// 11 pixels.
constexpr int FontPointSize = 8;
constexpr int LabelHeight = 13;  // the text cell of the designed font
constexpr int ListRows = 8;      // entries the open list shows at a time
// Passed with ListRows to every DropDownList the list lambda makes.
constexpr int ListEntryHeight = 13;

// Appended as Latin-1 to Label6's text, which keeps the left and bottom anchors.
const char* const CreditAddress = "https://en.wikipedia.org/wiki/Fret";

// The client area: tells the window whenever its size changes.
class ClientArea : public QWidget {
public:
    // The window passes a callback that places every anchored control for the new size.
    explicit ClientArea(std::function<void(QSize)> resized) : resized_(std::move(resized)) {}

protected:
    // The callback runs before the base handler, so the controls are placed as soon as the client
    // area takes its new size.
    void resizeEvent(QResizeEvent* event) override {
        resized_(event->size());
        QWidget::resizeEvent(event);
    }

private:
    std::function<void(QSize)> resized_;
};

// A push button that Enter or Return clicks while it has the focus, as Space
// does. It is never a default button, so Enter elsewhere (in an edit box)
// starts nothing.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Only Enter or Return with no modifier other than the keypad's clicks the button. An
    // auto-repeated press is accepted but clicks nothing, so holding the key clicks once.
    // Shift+Enter, Ctrl+Enter and every other key go to QPushButton as usual.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat()) {
                click();
            }
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

// Uses 96 dots per inch when there is no primary screen; at 120 dots per inch, 8 points give 8 ×
// 120 / 72 = 13.33, so 13 pixels.
int32_t fontPixelSize(int32_t pointSize) {
    qreal dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchY();
    }
    return static_cast<int32_t>(std::lround(pointSize * dpi / 72));
}

// No dialogs are given here, so the constructor makes Qt's own for each of them.
WindowServices standardWindowServices(FailureReporter& reporter, MessageShower& messages) {
    return WindowServices{reporter, messages, systemDecimalSeparator};
}

// services_ is declared before decimalSeparator_, so it is already moved in when its
// decimalSeparator function is called here.
MainWindow::MainWindow(WindowServices services)
    : services_(std::move(services)), decimalSeparator_(services_.decimalSeparator()) {
    setWindowTitle(QStringLiteral("Грифограф"));
    // Where "MS Sans Serif" is missing, a face of the same widths keeps every
    // label clear of the control beside it.
    QFont font;
    // The families are tried in this order, and the style hint covers a system that has none of
    // them.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(fontPixelSize(FontPointSize));
    setFont(font);

    // The callback captures this; anchors_ is a member, so it lives as long as the client area
    // that calls it.
    auto* client = new ClientArea([this](QSize size) { anchors_.place(size); });
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // Moving a dialog out leaves that member of services_ empty, and from here the window's own
    // member holds it.
    tableDialog_ = services_.saveDialog ? std::move(services_.saveDialog)
                                        : std::make_unique<QtSaveDialog>(this);
    pictureDialog_ = services_.savePictureDialog ? std::move(services_.savePictureDialog)
                                                 : std::make_unique<QtSavePictureDialog>(this);
    templateCommands_ = std::make_unique<TemplateCommands>(
        standardTemplateDialogs(std::move(services_.templateDialogs), this, services_.reporter));
    printDialogs_ = services_.printDialogs ? std::move(services_.printDialogs)
                                           : std::make_unique<QtTemplatePrintDialogs>(this);
    temperamentDialog_ = services_.temperamentDialog ? std::move(services_.temperamentDialog)
                                                     : std::make_unique<QtTemperamentAsker>(this);
    // chainTabOrder reads the control pointers that createControls sets, so the controls must be
    // made first.
    createControls(client);
    createActions();
    chainTabOrder();

    move(DesignedPosition);
    // The menu bar's height is added so that the client area below it measures DesignedClientSize.
    // For example, a 20-pixel bar gives 849 × 482.
    resize(DesignedClientSize.width(),
           DesignedClientSize.height() + menuBar()->sizeHint().height());
    scaleLengthEdit_->setFocus();
}

MainWindow::~MainWindow() = default;

template <typename Sender, typename Signal>
void MainWindow::wire(Sender* sender, Signal signal, void (MainWindow::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

void MainWindow::createControls(QWidget* client) {
    // These are the metrics of the font the constructor has just set, so each label is measured as
    // it will be drawn.
    const QFontMetrics metrics(font());
    // A label takes the width of its text.
    auto label = [&](const char* name, int left, int top, const QString& text,
                     int anchors = DefaultAnchors) {
        auto* control = new QLabel(text, client);
        control->setTextFormat(Qt::PlainText);
        control->setObjectName(QLatin1String(name));
        // A label is as wide as its text's advance and at least LabelHeight tall, or taller when
        // the font needs more.
        anchors_.add(control,
                     QRect(left, top, metrics.horizontalAdvance(text),
                           std::max(LabelHeight, metrics.height())),
                     anchors);
        return control;
    };
    auto edit = [&](const char* name, QRect rect, const std::string& text) {
        auto* control = new QLineEdit(QString::fromStdString(text), client);
        // Lifts QLineEdit's default limit of 32767 characters, so a pasted text arrives whole.
        control->setMaxLength(std::numeric_limits<int>::max());
        control->setObjectName(QLatin1String(name));
        anchors_.add(control, rect);
        return control;
    };
    auto button = [&](const char* name, QRect rect, const QString& text,
                      int anchors = DefaultAnchors) {
        auto* control = new PushButton(text, client);
        // No default button: Enter in an edit box starts nothing.
        control->setAutoDefault(false);
        control->setDefault(false);
        control->setObjectName(QLatin1String(name));
        anchors_.add(control, rect, anchors);
        return control;
    };
    auto list = [&](const char* name, QRect rect, int first, int last, int selected,
                    void (MainWindow::*changed)()) {
        auto* control = new DropDownList(ListRows, ListEntryHeight, client);
        for (int value = first; value <= last; ++value) {
            control->addItem(QString::number(value));
        }
        // The entry for `selected` is `selected - first`; for example, with first 1 and selected
        // 12, index 11 is chosen.
        control->setCurrentIndex(selected - first);
        // Connected after the initial selection, which therefore runs nothing.
        wire(control, &QComboBox::currentIndexChanged, changed);
        control->setObjectName(QLatin1String(name));
        anchors_.add(control, rect);
        return control;
    };

    // The label's "M" is a Latin letter, as the program has always shown it.
    label("Label1", 45, 11, QStringLiteral("Mензура; M = "));
    // The default text is written with the separator read at construction.
    scaleLengthEdit_ = edit("Edit1", {120, 8, 121, 21}, defaultScaleLengthText(decimalSeparator_));
    label("Label3", 248, 11, QStringLiteral("мм"));
    label("Label2", 5, 34, QStringLiteral("Коэф. интервала; K = "));
    intervalCoefEdit_ =
        edit("Edit2", {120, 32, 121, 21}, defaultIntervalCoefText(decimalSeparator_));
    label("Label4", 248, 35, QStringLiteral("мм"));
    label("Label5", 45, 60, QStringLiteral("Кол-во ладов"));
    fretCountList_ = list("ComboBox1", {120, 56, 121, 21}, MinFrets, MaxFrets, DefaultFrets,
                          &MainWindow::fretCountChanged);
    label("Label7", 48, 83, QStringLiteral("Кол-во струн"));
    stringCountList_ = list("ComboBox2", {120, 80, 121, 21}, MinStrings, MaxStrings, DefaultStrings,
                            &MainWindow::stringCountChanged);
    calculateButton_ = button("Button1", {136, 104, 105, 25}, QStringLiteral("Сделать расчет"));
    wire(calculateButton_, &QPushButton::clicked, &MainWindow::calculate);
    label("Label8", 24, 136, QStringLiteral("1 столбец - Номер лада"));
    label("Label9", 24, 152,
          QStringLiteral("2 столбец - Расстояние от верхнего порожка до лада (в мм)"));

    fretTable_ = new FretTableView(client);
    fretTable_->setObjectName(QStringLiteral("StringGrid1"));
    // The table is anchored to the left, top and bottom, so it grows in height only as the window
    // grows.
    anchors_.add(fretTable_, {8, 176, 329, 256}, AnchorLeft | AnchorTop | AnchorBottom);

    auto* pictureFrame = new PictureFrame(client);
    pictureFrame->setObjectName(QStringLiteral("ScrollBox1"));
    // The picture frame is anchored on all four sides, so it takes up all the growth in both
    // directions.
    anchors_.add(pictureFrame, {344, 16, 497, 416},
                 AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    // Made without a parent and handed to the frame, at ImagePosition, through holdImage.
    pictureView_ = new PictureView(InitialPictureWidth, InitialPictureHeight);
    pictureView_->setObjectName(QStringLiteral("Image1"));
    pictureFrame->holdImage(pictureView_, ImagePosition.x(), ImagePosition.y());

    label("Label6", 8, 444,
          QStringLiteral("Расчета ладов по грифу взят с ") + QLatin1String(CreditAddress),
          AnchorLeft | AnchorBottom);
    exitButton_ =
        button("Button2", {765, 434, 75, 25}, QStringLiteral("выход"), AnchorRight | AnchorBottom);
    // "выход" ends the program, as its caption says.
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
}

void MainWindow::createActions() {
    QMenuBar* mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* fileMenu = mainMenu->addMenu(QStringLiteral("Файл"));
    fileMenu->setObjectName(QStringLiteral("N1"));
    const auto command = [this](QWidget* menu, const char* name, const QString& text,
                                void (MainWindow::*handler)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        wire(action, &QAction::triggered, handler);
        menu->addAction(action);
    };
    command(fileMenu, "html1", QStringLiteral("Сохранить таблицу в html"), &MainWindow::saveTable);
    command(fileMenu, "bmp1", QStringLiteral("Сохранить рисунок в bmp"), &MainWindow::savePicture);
    fileMenu->addSeparator();
    command(fileMenu, "pdf1", QStringLiteral("Сохранить шаблон в pdf…"),
            &MainWindow::saveTemplatePdf);
    command(fileMenu, "svg1", QStringLiteral("Сохранить шаблон в svg…"),
            &MainWindow::saveTemplateSvg);
    command(fileMenu, "dxf1", QStringLiteral("Сохранить шаблон в dxf…"),
            &MainWindow::saveTemplateDxf);
    command(fileMenu, "csv1", QStringLiteral("Сохранить таблицу в csv…"),
            &MainWindow::saveTemplateCsv);
    command(fileMenu, "templateSettings1", QStringLiteral("Параметры шаблона…"),
            &MainWindow::editTemplateSettings);
    command(fileMenu, "preview1", QStringLiteral("Предварительный просмотр шаблона…"),
            &MainWindow::showTemplatePreview);
    command(fileMenu, "print1", QStringLiteral("Печать шаблона…"), &MainWindow::printTemplatePages);
    fileMenu->addSeparator();
    command(fileMenu, "temperament1", QStringLiteral("Коэффициент для равной темперации…"),
            &MainWindow::setTemperamentCoefficient);
    // Added straight to the menu bar rather than to a menu, so clicking the bar entry itself shows
    // the About box.
    command(mainMenu, "N2", QStringLiteral("О программе"), &MainWindow::showAbout);
}

// The tab order follows this array, not the screen layout: Tab from Button1 goes to ComboBox1, and
// from StringGrid1 to ComboBox2.
void MainWindow::chainTabOrder() {
    QWidget* const order[] = {scaleLengthEdit_, intervalCoefEdit_, calculateButton_, fretCountList_,
                              fretTable_,       stringCountList_,  exitButton_};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// Each wired handler ends up here, so runGuarded sees every command's failure with the window's
// reporter.
void MainWindow::guarded(const std::function<void()>& handler) {
    runGuarded(services_.reporter, handler);
}

CalculationInputs MainWindow::currentInputs() const {
    // Raw texts, not parsed here: the calculation and the save commands take them as typed.
    return {scaleLengthEdit_->text().toStdString(), intervalCoefEdit_->text().toStdString(),
            fretCountList_->currentText().toStdString(),
            stringCountList_->currentText().toStdString()};
}

void MainWindow::calculate() {
    // The template commands keep the last calculation that completed: none
    // while this one runs, and none after it fails.
    templateCommands_->forgetCalculation();
    const CalculationInputs inputs = currentInputs();
    // The fret numbers take the window's text colour as it is now.
    pictureView_->image().setWindowTextColor(
        QGuiApplication::palette().color(QPalette::WindowText).rgb() & 0xFFFFFF);
    const FretCalcResult result = runCalculationCommand(inputs, decimalSeparator_, *fretTable_,
                                                        pictureView_->image(), fretSpacing_);
    // If the calculation fails, the guard ends the handler before this line, so the calculation
    // forgotten above stays forgotten.
    templateCommands_->keepCalculation(completedCalculation(result, inputs, decimalSeparator_));
}

void MainWindow::writeHeadersAndCalculate() {
    // Row 0 gets the two column headers before the calculation fills the rest of the table.
    fretTable_->setCell(0, 0, "1 столбец");
    fretTable_->setCell(1, 0, "2 столбец");
    calculate();
}

void MainWindow::stringCountChanged() {
    // A new selection recalculates at once, with the texts as the edits hold them now.
    calculate();
}

void MainWindow::fretCountChanged() {
    calculate();
}

void MainWindow::saveTable() {
    // A cancelled dialog writes nothing.
    if (!tableDialog_->execute()) {
        return;
    }
    // The texts standing in the window now, whether or not a calculation has
    // run since they were typed.
    // The name as the file system takes it, the way Qt makes names into bytes.
    saveTablePage(QFile::encodeName(tableDialog_->fileName() + ".html").toStdString(),
                  currentInputs(), fretTable_->cells());
}

void MainWindow::savePicture() {
    if (!pictureDialog_->execute()) {
        return;
    }
    // The extension goes on whatever the name ends with and whatever type was listed.
    const std::string fileName =
        QFile::encodeName(pictureDialog_->fileName() + ".bmp").toStdString();
    const Bitmap* picture = pictureView_->image().drawnBitmap();
    // Before any picture has been drawn there is nothing to save, and the command ends without a
    // message.
    if (picture == nullptr) {
        return;
    }
    savePictureFile(fileName, *picture);
}

void MainWindow::saveTemplatePdf() {
    // The four save commands differ only in the format they pass; templateCommands_ handles the
    // dialog and the suffix.
    templateCommands_->save(TemplateFile::Pdf);
}

void MainWindow::saveTemplateSvg() {
    templateCommands_->save(TemplateFile::Svg);
}

void MainWindow::saveTemplateDxf() {
    templateCommands_->save(TemplateFile::Dxf);
}

void MainWindow::saveTemplateCsv() {
    templateCommands_->save(TemplateFile::Csv);
}

void MainWindow::editTemplateSettings() {
    templateCommands_->editSettings(decimalSeparator_);
}

void MainWindow::showTemplatePreview() {
    // The geometry comes from the kept calculation and the template settings; preview and print
    // share this call.
    previewTemplate(templateCommands_->buildGeometry(), *printDialogs_);
}

void MainWindow::printTemplatePages() {
    printTemplate(templateCommands_->buildGeometry(), *printDialogs_);
}

void MainWindow::setTemperamentCoefficient() {
    // The deviation is told over the frets chosen now, calculated or not.
    const int32_t frets = StrToInt(fretCountList_->currentText().toStdString());
    // An empty answer leaves Edit2 unchanged; the dialog is given the separator so its text
    // matches the edits.
    if (const auto text = temperamentDialog_->ask(decimalSeparator_, frets)) {
        // The box's text only: the user calculates as always.
        intervalCoefEdit_->setText(QString::fromStdString(*text));
    }
}

void MainWindow::showAbout() {
    // The box is shown on the window's current screen.
    services_.messages.showMessage(
        applicationTitle(),
        QStringLiteral("Все вопросы о работе программы присылать сюда: ") +
            QString::fromUtf8(GRIFOGRAF_CONTACT),
        screen());
}

void MainWindow::showEvent(QShowEvent* event) {
    // Sent before the window reaches the screen; minimising and restoring
    // send spontaneous show events, which run nothing.
    if (!event->spontaneous()) {
        // Runs under the guard, like every other handler, so a failed first calculation is
        // reported.
        guarded([this] { writeHeadersAndCalculate(); });
    }
    QMainWindow::showEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // Only later commands use the new separator: texts already in the edits keep the one they
        // were typed with.
        decimalSeparator_ = services_.decimalSeparator();
    }
    QMainWindow::changeEvent(event);
}

}  // namespace grifograf
