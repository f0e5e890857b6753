#pragma once
// The main window. It places the controls, wires events to commands and
// holds nothing of the calculation itself but what the template commands keep
// of the last one that completed:
//
//   calculateButton, a new selection in fretCountList or stringCountList, the first show
//     ──► calculate(): the four input texts
//         ──► runCalculationCommand ──► fretTable (row count, cells)
//                                   ──► pictureView (size, bitmap) ──► pictureFrame extent
//                                   ──► completed: templateCommands keeps it; failed: none kept
//   saveTableAction   ──► tableDialog   ──► input texts + fretTable cells
//                                       ──► saveTablePage (name + ".html")
//   savePictureAction ──► pictureDialog ──► pictureView's bitmap as drawn
//                                       ──► savePictureFile (name + ".bmp")
//   separator, then the template commands (ui/template_commands.h), on the
//   calculation kept by calculate() and the template settings:
//   saveTemplatePdfAction, saveTemplateSvgAction, saveTemplateDxfAction,
//   saveTemplateCsvAction ──► templateCommands->save ──► name + suffix unless it has it
//   templateSettingsAction ──► templateCommands->editSettings ──► the settings dialog
//   previewTemplateAction, printTemplateAction ──► the same template
//       ──► previewTemplate / printTemplate (ui/template_printing.h) ──► Qt's print dialogs
//   aboutAction («О программе») ──► the About box
//
// Each control keeps its designed component name (Edit1, ComboBox1, StringGrid1,
// Image1, html1, ...) as its Qt object name, so it can be found by that name;
// the template commands are pdf1, svg1, dxf1, csv1 and templateSettings1, the
// printing commands preview1 and print1.
// Every handler runs under a guard: a failure ends the handler and goes to the
// reporter, and the window stays as the command left it.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "anchors.h"
#include "drop_down_list.h"
#include "fret_table.h"
#include "inputs.h"
#include "save_dialogs.h"
#include "template_commands.h"
#include "template_printing.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace grifograf {

class FailureReporter;
class MessageShower;
class PictureView;
class PictureFrame;
class FretTableView;

// The character height in pixels of a font of `pointSize` points on the
// screen: pointSize × dots per inch / 72, to the nearest pixel. For the
// window's controls.
int32_t fontPixelSize(int32_t pointSize);

// What the window needs from outside; tests hand in their own.
struct WindowServices {
    FailureReporter& reporter;
    MessageShower& messages;
    // The locale's decimal separator, read at start and on every locale change.
    std::function<std::string()> decimalSeparator;
    // The save dialogs; where none is given the window makes Qt's own.
    std::unique_ptr<SaveFileDialog> saveDialog = nullptr;
    std::unique_ptr<SaveFileDialog> savePictureDialog = nullptr;
    // The template commands' dialogs, likewise.
    TemplateDialogs templateDialogs{};
    // The print preview and print dialogs; where none is given, Qt's own.
    std::unique_ptr<TemplatePrintDialogs> printDialogs = nullptr;
};

// Uses the system's decimal separator.
WindowServices standardWindowServices(FailureReporter& reporter, MessageShower& messages);

class MainWindow : public QMainWindow {
public:
    // Builds the window hidden, every control in its designed state; runs no command.
    explicit MainWindow(WindowServices services);
    ~MainWindow() override;

    QLineEdit* scaleLengthEdit;
    QLabel* scaleLengthLabel;
    QLabel* intervalCoefLabel;
    QLineEdit* intervalCoefEdit;
    QLabel* scaleLengthUnitLabel;
    QLabel* intervalCoefUnitLabel;
    QPushButton* calculateButton;
    DropDownList* fretCountList;
    QLabel* fretCountLabel;
    PictureFrame* pictureFrame;
    PictureView* pictureView;
    FretTableView* fretTable;
    DropDownList* stringCountList;
    QLabel* stringCountLabel;
    QLabel* creditLabel;
    QLabel* firstColumnLabel;
    QLabel* secondColumnLabel;
    QPushButton* exitButton;
    QMenuBar* mainMenu;
    QMenu* fileMenu;
    QAction* saveTableAction;
    QAction* savePictureAction;
    std::unique_ptr<SaveFileDialog> tableDialog;
    std::unique_ptr<SaveFileDialog> pictureDialog;
    QAction* saveTemplatePdfAction;
    QAction* saveTemplateSvgAction;
    QAction* saveTemplateDxfAction;
    QAction* saveTemplateCsvAction;
    QAction* templateSettingsAction;
    // Keeps the last calculation that completed and the template settings.
    std::unique_ptr<TemplateCommands> templateCommands;
    QAction* previewTemplateAction;
    QAction* printTemplateAction;
    std::unique_ptr<TemplatePrintDialogs> printDialogs;
    QAction* aboutAction;

    void calculate();
    void firstShow();
    void stringCountChanged();
    void fretCountChanged();
    void saveTable();
    void savePicture();
    void saveTemplate(TemplateFile file);
    void editTemplateSettings();
    void showTemplatePreview();
    void printTemplatePages();
    void showAbout();

    // The client area below the menu bar measures this as designed.
    static constexpr QSize DesignedClientSize{849, 462};

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls(QWidget* client);
    void createMenu();
    void wireEvents();
    void chainTabOrder();
    // Runs a handler the way the application runs every event's handler.
    void guarded(const std::function<void()>& handler);
    // The four input texts as they stand now.
    CalculationInputs currentInputs() const;

    WindowServices services_;
    std::string decimalSeparator_;
    FretSpacing fretSpacing_{};
    Anchors anchors_{DesignedClientSize};
};

}  // namespace grifograf
