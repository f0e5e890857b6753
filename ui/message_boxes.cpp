#include "message_boxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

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

// The width the text takes unwrapped, and that of its widest word, as the
// label measures them.
int textWidth(const QFontMetrics& metrics, const QString& text) {
    return metrics.size(0, text).width();
}

int widestWord(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        widest = std::max(widest, textWidth(metrics, word));
    }
    return widest;
}

}  // namespace

void QtMessageShower::showError(const QString& caption, const QString& text) {
    showBox(QMessageBox::Critical, caption, text);
}

void QtMessageShower::showMessage(const QString& caption, const QString& text, QScreen* screen) {
    PlainMessageBox box(caption, text, screen);
    box.exec();
}

int messageWrapWidth(int screenWidth) {
    return screenWidth / 2;
}

PlainMessageBox::PlainMessageBox(const QString& caption, const QString& text, QScreen* screen) {
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);

    label_ = new QLabel(text, this);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(QApplication::font("QMessageBoxLabel"));
    label_->setWordWrap(true);
    const QFontMetrics metrics(label_->font());
    const int limit = screen != nullptr ? messageWrapWidth(screen->geometry().width()) : 0;
    const int width =
        std::max(std::min(textWidth(metrics, text), limit), widestWord(metrics, text));
    label_->setFixedWidth(width);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label_);
    layout->addWidget(buttons);
    layout->activate();

    if (screen != nullptr) {
        QRect centred({0, 0}, size());
        centred.moveCenter(screen->geometry().center());
        setGeometry(centred);
    }
}

}  // namespace grifograf
