#include "reporting.h"

#include <QApplication>
#include <QWidget>

#include "exceptions.h"
#include "message_boxes.h"
#include "save_file.h"

namespace grifograf {

void ErrorBoxReporter::handleException(const std::string& message) {
    // An open drop-down list holds the mouse; it goes before the box comes.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;
    }
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    showException(message);
}

void ErrorBoxReporter::showException(const std::string& message) {
    shower_.showError(caption_(), QString::fromStdString(errorBoxText(message)));
}

}  // namespace grifograf
