#include "reporting.h"

#include <QApplication>
#include <QWidget>
#include <exception>

#include "exceptions.h"
#include "message_boxes.h"

namespace grifograf {

std::string currentFailureMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

void ErrorBoxReporter::HandleException(const std::string& message) {
    // An open drop-down list holds the mouse; it goes before the box comes.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;
    }
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    ShowException(message);
}

void ErrorBoxReporter::ShowException(const std::string& message) {
    shower_.showError(caption_(), QString::fromStdString(ErrorBoxText(message)));
}

void runGuarded(FailureReporter& reporter, const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        reporter.HandleException(currentFailureMessage());
    }
}

}  // namespace grifograf
