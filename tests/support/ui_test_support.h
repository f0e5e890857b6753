#pragma once
// Shared pieces of the window tests: recording stand-ins for the modal boxes
// and the reporter, the application-wide reporter, and a window fixture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "main_window.h"
#include "message_boxes.h"
#include "reporting.h"
#include "window_controls.h"

namespace grifograf::test {

struct ShownBox {
    enum Kind { Error, Message } kind;
    QString caption;
    QString text;
    QScreen* screen = nullptr;  // a plain message's
};

// Records every box instead of showing it; `onShow` runs at the moment a box
// would open, so a test can look at the window then.
class RecordingShower : public MessageShower {
public:
    std::vector<ShownBox> boxes;
    std::function<void()> onShow;

    void showError(const QString& caption, const QString& text) override {
        record({ShownBox::Error, caption, text});
    }
    void showMessage(const QString& caption, const QString& text, QScreen* screen) override {
        record({ShownBox::Message, caption, text, screen});
    }

private:
    void record(ShownBox box) {
        boxes.push_back(std::move(box));
        if (onShow) {
            onShow();
        }
    }
};

class RecordingReporter : public FailureReporter {
public:
    std::vector<std::string> messages;  // handled, the program going on
    std::vector<std::string> shown;     // shown, the program ending
    void handleException(const std::string& message) override { messages.push_back(message); }
    void showException(const std::string& message) override { shown.push_back(message); }
};

// The reporter the application object hands escaping failures to.
RecordingReporter& applicationReporter();

// Which modal windows the running test opens on purpose; any other fails the
// test and is closed. None is expected unless a test says so.
void expectModal(std::function<bool(QWidget*)> expected);
void expectNoModal();

// A window wired to recording boxes, with a chosen decimal separator.
class FormFixture : public ::testing::Test {
protected:
    RecordingShower shower;
    ErrorBoxReporter reporter{shower, applicationTitle};
    std::string separator = ",";
    // Handed to the window when it is made; none gives Qt's own dialogs.
    std::unique_ptr<SaveFileDialog> saveDialog;
    std::unique_ptr<SaveFileDialog> savePictureDialog;
    // The template commands' dialogs; each one missing is Qt's own.
    TemplateDialogs templateDialogs;
    // The print preview and print dialogs; none gives Qt's own.
    std::unique_ptr<TemplatePrintDialogs> printDialogs;
    // The temperament dialog; none gives the window's own.
    std::unique_ptr<TemperamentCoefficientAsker> temperamentDialog;
    std::unique_ptr<MainWindow> form;
    // The window's controls, found by their names once it is made.
    WindowControls ui;

    MainWindow& create() {
        form = std::make_unique<MainWindow>(
            WindowServices{reporter, shower, [this] { return separator; }, std::move(saveDialog),
                           std::move(savePictureDialog), std::move(templateDialogs),
                           std::move(printDialogs), std::move(temperamentDialog)});
        ui = WindowControls(*form);
        return *form;
    }
    // Creates the window where needed and shows it.
    MainWindow& show() {
        if (!form) {
            create();
        }
        form->show();
        return *form;
    }
    // The texts of the error boxes shown so far.
    std::vector<QString> errors() const {
        std::vector<QString> texts;
        for (const ShownBox& box : shower.boxes) {
            if (box.kind == ShownBox::Error) {
                texts.push_back(box.text);
            }
        }
        return texts;
    }
    void TearDown() override {
        EXPECT_TRUE(applicationReporter().messages.empty());
        EXPECT_TRUE(applicationReporter().shown.empty());
    }
};

}  // namespace grifograf::test
