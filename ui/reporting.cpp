#include "reporting.h"

#include <QApplication>
#include <QWidget>
#include <exception>
#include <new>

#include "exceptions.h"
#include "message_boxes.h"
#include "save_file.h"

namespace grifograf {

std::string currentFailureMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        // Memory ran out (a limit on the address space, a huge template):
        // told as a bitmap over its budget is.
        return EOutOfResources().message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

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
