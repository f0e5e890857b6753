#include "message_boxes.h"

#include <QDialogButtonBox>
#include <QMessageBox>

namespace grifograf {

namespace {

void showBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    // A message quoting what the user typed must show it as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
        buttons->setCenterButtons(true);
    }
    box.exec();
}

}  // namespace

void QtMessageShower::showError(const QString& caption, const QString& text) {
    showBox(QMessageBox::Critical, caption, text);
}

void QtMessageShower::showMessage(const QString& caption, const QString& text) {
    showBox(QMessageBox::NoIcon, caption, text);
}

}  // namespace grifograf
