#pragma once
// The main window. It places the controls, wires events to commands and
// holds nothing of the calculation itself but what the template commands keep
// of the last one that completed:
//
//   Button1, a new selection in ComboBox1 or ComboBox2, the first show
//     ──► calculate(): the four input texts
//         ──► runCalculationCommand ──► StringGrid1 (row count, cells)
//                                   ──► Image1 (size, bitmap) ──► ScrollBox1 extent
//                                   ──► completed: templateCommands_ keeps it; failed: none kept
//   html1 ──► saveTable():   the table dialog   ──► input texts + StringGrid1 cells
//                                               ──► saveTablePage (name + ".html")
//   bmp1  ──► savePicture(): the picture dialog ──► Image1's bitmap as drawn
//                                               ──► savePictureFile (name + ".bmp")
//   separator, then the template commands (ui/template_commands.h), on the
//   calculation kept by calculate() and the template settings:
//   pdf1, svg1, dxf1, csv1 ──► templateCommands_->save ──► name + suffix unless it has it
//   templateSettings1 ──► templateCommands_->editSettings ──► the settings dialog
//   preview1, print1 ──► the same template
//       ──► previewTemplate / printTemplate (ui/template_printing.h) ──► Qt's print dialogs
//   separator, temperament1 ──► the temperament dialog (ui/temperament_dialog.h), told the
//       fret count chosen in ComboBox1 ──► K's text into Edit2 (nothing is calculated)
//   N2 («О программе») ──► the About box
//   Button2 («выход») ──► closes the window
//
// Each control keeps its designed component name (Edit1, ComboBox1, StringGrid1,
// Image1, html1, ...) as its Qt object name: that is how tools and tests find
// it (findChild); the window's members and handlers are its own. The template
// commands are pdf1, svg1, dxf1, csv1 and templateSettings1, the printing
// commands preview1 and print1, the temperament's coefficient temperament1.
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
#include "temperament_dialog.h"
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
    // The temperament dialog; where none is given, the window's own.
    std::unique_ptr<TemperamentCoefficientAsker> temperamentDialog = nullptr;
};

// Uses the system's decimal separator.
WindowServices standardWindowServices(FailureReporter& reporter, MessageShower& messages);

class MainWindow : public QMainWindow {
public:
    // Builds the window hidden, every control in its designed state; runs no command.
    explicit MainWindow(WindowServices services);
    ~MainWindow() override;

    // What the template commands keep: the last calculation that completed
    // and the template settings (read-only, for tools and tests).
    const TemplateCommands& templateCommands() const { return *templateCommands_; }

    // The client area below the menu bar measures this as designed.
    static constexpr QSize DesignedClientSize{849, 462};

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls(QWidget* client);
    // Makes the menus and their actions, each wired to its handler as it is made.
    void createActions();
    void chainTabOrder();
    // Connects `signal` of `sender` to `handler`, run the way the application
    // runs every event's handler.
    template <typename Sender, typename Signal>
    void wire(Sender* sender, Signal signal, void (MainWindow::*handler)());
    // Runs a handler the way the application runs every event's handler.
    void guarded(const std::function<void()>& handler);
    // The four input texts as they stand now.
    CalculationInputs currentInputs() const;

    // The handlers.
    void calculate();
    void writeHeadersAndCalculate();
    void stringCountChanged();
    void fretCountChanged();
    void saveTable();
    void savePicture();
    void saveTemplatePdf();
    void saveTemplateSvg();
    void saveTemplateDxf();
    void saveTemplateCsv();
    void editTemplateSettings();
    void showTemplatePreview();
    void printTemplatePages();
    void setTemperamentCoefficient();
    void showAbout();

    WindowServices services_;
    std::string decimalSeparator_;
    FretSpacing fretSpacing_{};
    Anchors anchors_{DesignedClientSize};

    QLineEdit* scaleLengthEdit_ = nullptr;
    QLineEdit* intervalCoefEdit_ = nullptr;
    QPushButton* calculateButton_ = nullptr;
    DropDownList* fretCountList_ = nullptr;
    DropDownList* stringCountList_ = nullptr;
    FretTableView* fretTable_ = nullptr;
    PictureView* pictureView_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    std::unique_ptr<SaveFileDialog> tableDialog_;
    std::unique_ptr<SaveFileDialog> pictureDialog_;
    // Keeps the last calculation that completed and the template settings.
    std::unique_ptr<TemplateCommands> templateCommands_;
    std::unique_ptr<TemplatePrintDialogs> printDialogs_;
    std::unique_ptr<TemperamentCoefficientAsker> temperamentDialog_;
};

}  // namespace grifograf
