#pragma once
// The main window. It places the controls, wires events to commands and
// holds nothing of the calculation itself:
//
//   Button1 click, a selection change in ComboBox1/ComboBox2, FormShow
//     ──► Button1Click: texts of Edit1, Edit2, ComboBox1, ComboBox2
//         ──► RunCalculationCommand ──► StringGrid1 (row count, cells)
//                                   ──► Image1 (size, bitmap) ──► ScrollBox1 extent
//   html1 ──► SaveDialog1 ──► input texts + StringGrid1 cells ──► SaveTablePage (name + ".html")
//   bmp1  ──► SavePictureDialog1 ──► Image1's bitmap as drawn ──► SavePictureFile (name + ".bmp")
//   N2 ("О программе") ──► the About box
//
// Every handler runs under a guard: a failure ends the handler and goes to the
// reporter, and the window stays as the command left it.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "anchors.h"
#include "save_dialogs.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace grifograf {

class FailureReporter;
class MessageShower;
class TImage;
class TScrollBox;
class TStringGrid;

// What the window needs from outside; tests hand in their own.
struct FormServices {
    FailureReporter& reporter;
    MessageShower& messages;
    // The locale's decimal separator, read at start and on every locale change.
    std::function<std::string()> decimalSeparator;
    // The save dialogs; where none is given the window makes Qt's own.
    std::unique_ptr<SaveFileDialog> saveDialog = nullptr;
    std::unique_ptr<SaveFileDialog> savePictureDialog = nullptr;
};

// Uses the system's decimal separator.
FormServices standardFormServices(FailureReporter& reporter, MessageShower& messages);

class TForm1 : public QMainWindow {
public:
    // Builds the window hidden, every control in its designed state; runs no command.
    explicit TForm1(FormServices services);
    ~TForm1() override;

    QLineEdit* Edit1;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Button1;
    QComboBox* ComboBox1;
    QLabel* Label5;
    TScrollBox* ScrollBox1;
    TImage* Image1;
    TStringGrid* StringGrid1;
    QComboBox* ComboBox2;
    QLabel* Label7;
    QLabel* Label6;
    QLabel* Label8;
    QLabel* Label9;
    QPushButton* Button2;
    QMenuBar* MainMenu1;
    QMenu* N1;
    QAction* html1;
    QAction* bmp1;
    std::unique_ptr<SaveFileDialog> SaveDialog1;
    std::unique_ptr<SaveFileDialog> SavePictureDialog1;
    QAction* N2;

    void Button1Click(QObject* Sender);
    void FormShow(QObject* Sender);
    void ComboBox2Change(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void html1Click(QObject* Sender);
    void bmp1Click(QObject* Sender);
    void N2Click(QObject* Sender);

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

    FormServices services_;
    std::string decimalSeparator_;
    Anchors anchors_{DesignedClientSize};
};

}  // namespace grifograf
