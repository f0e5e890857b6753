#include "main_window.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFile>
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
#include "drop_down_list.h"
#include "fret_table_view.h"
#include "fretboard.h"
#include "image.h"
#include "inputs.h"
#include "message_boxes.h"
#include "picture_frame.h"
#include "reporting.h"
#include "save_dialogs.h"
#include "table_page.h"
#include "text_shapes.h"

#ifndef GRIFOGRAF_CONTACT
#error "GRIFOGRAF_CONTACT must name the contact address of the About box"
#endif

namespace grifograf {

namespace {

constexpr QPoint DesignedPosition{237, 156};
constexpr QPoint ImagePosition{11, 11};
constexpr int FontPointSize = 8;
constexpr int LabelHeight = 13;  // the text cell of the designed font
constexpr int ListRows = 8;      // entries the open list shows at a time
constexpr int ListEntryHeight = 13;

const char* const CreditAddress = "https://en.wikipedia.org/wiki/Fret";

// The client area: tells the window whenever its size changes.
class ClientArea : public QWidget {
public:
    explicit ClientArea(std::function<void(QSize)> resized) : resized_(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        resized_(event->size());
        QWidget::resizeEvent(event);
    }

private:
    std::function<void(QSize)> resized_;
};

}  // namespace

WindowServices standardWindowServices(FailureReporter& reporter, MessageShower& messages) {
    return WindowServices{reporter, messages, systemDecimalSeparator};
}

MainWindow::MainWindow(WindowServices services)
    : services_(std::move(services)), decimalSeparator_(services_.decimalSeparator()) {
    setWindowTitle(QStringLiteral("Грифограф"));
    // Where "MS Sans Serif" is missing, a face of the same widths keeps every
    // label clear of the control beside it.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(fontPixelSize(FontPointSize));
    setFont(font);

    auto* client = new ClientArea([this](QSize size) { anchors_.place(size); });
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    createControls(client);
    createMenu();
    tableDialog = services_.saveDialog ? std::move(services_.saveDialog)
                                       : std::make_unique<QtSaveDialog>(this);
    pictureDialog = services_.savePictureDialog ? std::move(services_.savePictureDialog)
                                                : std::make_unique<QtSavePictureDialog>(this);
    templateCommands = std::make_unique<TemplateCommands>(
        standardTemplateDialogs(std::move(services_.templateDialogs), this, services_.reporter));
    printDialogs = services_.printDialogs ? std::move(services_.printDialogs)
                                          : std::make_unique<QtTemplatePrintDialogs>(this);
    chainTabOrder();
    wireEvents();

    move(DesignedPosition);
    resize(DesignedClientSize.width(), DesignedClientSize.height() + mainMenu->sizeHint().height());
    scaleLengthEdit->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls(QWidget* client) {
    const QFontMetrics metrics(font());
    // A label takes the width of its text.
    auto label = [&](const char* name, int left, int top, const QString& text,
                     int anchors = DefaultAnchors) {
        auto* control = new QLabel(text, client);
        control->setTextFormat(Qt::PlainText);
        control->setObjectName(QLatin1String(name));
        anchors_.add(control,
                     QRect(left, top, metrics.horizontalAdvance(text),
                           std::max(LabelHeight, metrics.height())),
                     anchors);
        return control;
    };
    auto edit = [&](const char* name, QRect rect, const std::string& text) {
        auto* control = new QLineEdit(QString::fromStdString(text), client);
        control->setMaxLength(std::numeric_limits<int>::max());
        control->setObjectName(QLatin1String(name));
        anchors_.add(control, rect);
        return control;
    };
    auto button = [&](const char* name, QRect rect, const QString& text,
                      int anchors = DefaultAnchors) {
        auto* control = new QPushButton(text, client);
        // No default button: Enter in an edit box starts nothing.
        control->setAutoDefault(false);
        control->setDefault(false);
        control->setObjectName(QLatin1String(name));
        anchors_.add(control, rect, anchors);
        return control;
    };
    auto list = [&](const char* name, QRect rect, int first, int last, int selected) {
        auto* control = new DropDownList(ListRows, ListEntryHeight, client);
        for (int value = first; value <= last; ++value) {
            control->addItem(QString::number(value));
        }
        control->setCurrentIndex(selected - first);
        control->setObjectName(QLatin1String(name));
        anchors_.add(control, rect);
        return control;
    };

    scaleLengthLabel = label("Label1", 45, 11, QStringLiteral("Mензура; M = "));
    scaleLengthEdit = edit("Edit1", {120, 8, 121, 21}, defaultScaleLengthText(decimalSeparator_));
    scaleLengthUnitLabel = label("Label3", 248, 11, QStringLiteral("мм"));
    intervalCoefLabel = label("Label2", 5, 34, QStringLiteral("Коэф. интервала; K = "));
    intervalCoefEdit =
        edit("Edit2", {120, 32, 121, 21}, defaultIntervalCoefText(decimalSeparator_));
    intervalCoefUnitLabel = label("Label4", 248, 35, QStringLiteral("мм"));
    fretCountLabel = label("Label5", 45, 60, QStringLiteral("Кол-во ладов"));
    fretCountList = list("ComboBox1", {120, 56, 121, 21}, MinFrets, MaxFrets, DefaultFrets);
    stringCountLabel = label("Label7", 48, 83, QStringLiteral("Кол-во струн"));
    stringCountList = list("ComboBox2", {120, 80, 121, 21}, MinStrings, MaxStrings, DefaultStrings);
    calculateButton = button("Button1", {136, 104, 105, 25}, QStringLiteral("Сделать расчет"));
    firstColumnLabel = label("Label8", 24, 136, QStringLiteral("1 столбец - Номер лада"));
    secondColumnLabel =
        label("Label9", 24, 152,
              QStringLiteral("2 столбец - Расстояние от верхнего порожка до лада (в мм)"));

    fretTable = new FretTableView(client);
    fretTable->setObjectName(QStringLiteral("StringGrid1"));
    anchors_.add(fretTable, {8, 176, 329, 256}, AnchorLeft | AnchorTop | AnchorBottom);

    pictureFrame = new PictureFrame(client);
    pictureFrame->setObjectName(QStringLiteral("ScrollBox1"));
    anchors_.add(pictureFrame, {344, 16, 497, 416},
                 AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    pictureView = new PictureView(InitialPictureWidth, InitialPictureHeight);
    pictureView->setObjectName(QStringLiteral("Image1"));
    pictureFrame->holdImage(pictureView, ImagePosition.x(), ImagePosition.y());

    creditLabel =
        label("Label6", 8, 444,
              QStringLiteral("Расчета ладов по грифу взят с ") + QLatin1String(CreditAddress),
              AnchorLeft | AnchorBottom);
    exitButton =
        button("Button2", {765, 434, 75, 25}, QStringLiteral("выход"), AnchorRight | AnchorBottom);
}

void MainWindow::createMenu() {
    mainMenu = menuBar();
    mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    fileMenu = mainMenu->addMenu(QStringLiteral("Файл"));
    fileMenu->setObjectName(QStringLiteral("N1"));
    saveTableAction = fileMenu->addAction(QStringLiteral("Сохранить таблицу в html"));
    saveTableAction->setObjectName(QStringLiteral("html1"));
    savePictureAction = fileMenu->addAction(QStringLiteral("Сохранить рисунок в bmp"));
    savePictureAction->setObjectName(QStringLiteral("bmp1"));
    fileMenu->addSeparator();
    const auto command = [this](const char* name, const QString& text) {
        QAction* action = fileMenu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    saveTemplatePdfAction = command("pdf1", QStringLiteral("Сохранить шаблон в pdf…"));
    saveTemplateSvgAction = command("svg1", QStringLiteral("Сохранить шаблон в svg…"));
    saveTemplateDxfAction = command("dxf1", QStringLiteral("Сохранить шаблон в dxf…"));
    saveTemplateCsvAction = command("csv1", QStringLiteral("Сохранить таблицу в csv…"));
    templateSettingsAction = command("templateSettings1", QStringLiteral("Параметры шаблона…"));
    previewTemplateAction =
        command("preview1", QStringLiteral("Предварительный просмотр шаблона…"));
    printTemplateAction = command("print1", QStringLiteral("Печать шаблона…"));
    aboutAction = mainMenu->addAction(QStringLiteral("О программе"));
    aboutAction->setObjectName(QStringLiteral("N2"));
}

void MainWindow::chainTabOrder() {
    QWidget* const order[] = {scaleLengthEdit, intervalCoefEdit, calculateButton, fretCountList,
                              fretTable,       stringCountList,  exitButton};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void MainWindow::wireEvents() {
    // Connected after the initial selections, which therefore run nothing.
    connect(calculateButton, &QPushButton::clicked, this,
            [this] { guarded([this] { calculate(); }); });
    connect(fretCountList, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { fretCountChanged(); }); });
    connect(stringCountList, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { stringCountChanged(); }); });
    connect(saveTableAction, &QAction::triggered, this,
            [this] { guarded([this] { saveTable(); }); });
    connect(savePictureAction, &QAction::triggered, this,
            [this] { guarded([this] { savePicture(); }); });
    const std::pair<QAction*, TemplateFile> templateSaves[] = {
        {saveTemplatePdfAction, TemplateFile::Pdf},
        {saveTemplateSvgAction, TemplateFile::Svg},
        {saveTemplateDxfAction, TemplateFile::Dxf},
        {saveTemplateCsvAction, TemplateFile::Csv}};
    for (const auto& save : templateSaves) {
        const TemplateFile file = save.second;
        connect(save.first, &QAction::triggered, this,
                [this, file] { guarded([this, file] { saveTemplate(file); }); });
    }
    connect(templateSettingsAction, &QAction::triggered, this,
            [this] { guarded([this] { editTemplateSettings(); }); });
    connect(previewTemplateAction, &QAction::triggered, this,
            [this] { guarded([this] { showTemplatePreview(); }); });
    connect(printTemplateAction, &QAction::triggered, this,
            [this] { guarded([this] { printTemplatePages(); }); });
    connect(aboutAction, &QAction::triggered, this, [this] { guarded([this] { showAbout(); }); });
    // "выход" ends the program, as its caption says.
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
}

void MainWindow::guarded(const std::function<void()>& handler) {
    runGuarded(services_.reporter, handler);
}

CalculationInputs MainWindow::currentInputs() const {
    return {scaleLengthEdit->text().toStdString(), intervalCoefEdit->text().toStdString(),
            fretCountList->currentText().toStdString(),
            stringCountList->currentText().toStdString()};
}

void MainWindow::calculate() {
    // The template commands keep the last calculation that completed: none
    // while this one runs, and none after it fails.
    templateCommands->forgetCalculation();
    const CalculationInputs inputs = currentInputs();
    const FretCalcResult result = runCalculationCommand(inputs, decimalSeparator_, *fretTable,
                                                        pictureView->image(), fretSpacing_);
    templateCommands->keepCalculation(completedCalculation(result));
}

void MainWindow::firstShow() {
    fretTable->setCell(0, 0, "1 столбец");
    fretTable->setCell(1, 0, "2 столбец");
    calculate();
}

void MainWindow::stringCountChanged() {
    calculate();
}

void MainWindow::fretCountChanged() {
    calculate();
}

void MainWindow::saveTable() {
    if (!tableDialog->execute()) {
        return;
    }
    // The texts standing in the window now, whether or not a calculation has
    // run since they were typed.
    // The name as the file system takes it, the way Qt makes names into bytes.
    saveTablePage(QFile::encodeName(tableDialog->fileName() + ".html").toStdString(),
                  currentInputs(), fretTable->cells());
}

void MainWindow::savePicture() {
    if (!pictureDialog->execute()) {
        return;
    }
    // The extension goes on whatever the name ends with and whatever type was listed.
    const std::string fileName =
        QFile::encodeName(pictureDialog->fileName() + ".bmp").toStdString();
    const Bitmap* picture = pictureView->image().picture();
    if (picture == nullptr) {
        return;
    }
    savePictureFile(fileName, *picture);
}

void MainWindow::saveTemplate(TemplateFile file) {
    templateCommands->save(file);
}

void MainWindow::editTemplateSettings() {
    templateCommands->editSettings(decimalSeparator_);
}

void MainWindow::showTemplatePreview() {
    previewTemplate(templateCommands->geometry(), *printDialogs);
}

void MainWindow::printTemplatePages() {
    printTemplate(templateCommands->geometry(), *printDialogs);
}

void MainWindow::showAbout() {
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
        guarded([this] { firstShow(); });
    }
    QMainWindow::showEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        decimalSeparator_ = services_.decimalSeparator();
    }
    QMainWindow::changeEvent(event);
}

}  // namespace grifograf
