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

// A message up to this long is shown whole: some forty lines of the box's
// width, which fit a screen. A longer one (a pasted megabyte, which the box would take many
// seconds to lay out and which would run off the screen) is shown shortened
// in the middle, its quoted text first, and given whole as the box's details.
constexpr qsizetype MaxShownLength = 2500;
// A run without a space longer than this gets a break opportunity (U+200B)
// after every so many characters, so that it wraps inside the box instead of
// widening it past the screen.
constexpr qsizetype LongestUnbrokenRun = 50;
const QChar Ellipsis(0x2026);
const QChar ZeroWidthSpace(0x200B);

// The first and the last `keep` characters of `text` around "…", never
// cutting a surrogate pair.
QString shortenedInTheMiddle(QStringView text, qsizetype keep) {
    qsizetype head = keep;
    if (text.at(head - 1).isHighSurrogate()) {
        --head;
    }
    qsizetype tail = text.size() - keep;
    if (text.at(tail).isLowSurrogate()) {
        ++tail;
    }
    return text.left(head).toString() + Ellipsis + text.mid(tail).toString();
}

// The message shortened to about MaxShownLength characters: its quoted text
// (from the first "'" to the last) in the middle where the rest leaves room,
// else the whole message.
QString shortenedText(const QString& text) {
    if (text.size() <= MaxShownLength) {
        return text;
    }
    const qsizetype open = text.indexOf(u'\'');
    const qsizetype close = text.lastIndexOf(u'\'');
    if (open >= 0 && close > open) {
        const qsizetype outside = text.size() - (close - open - 1);
        const qsizetype keep = (MaxShownLength - outside) / 2;
        if (keep >= LongestUnbrokenRun) {
            const QStringView quoted = QStringView(text).mid(open + 1, close - open - 1);
            return text.left(open + 1) + shortenedInTheMiddle(quoted, keep) + text.mid(close);
        }
    }
    return shortenedInTheMiddle(text, MaxShownLength / 2);
}

// `text` with a break opportunity in every run without white space longer
// than LongestUnbrokenRun, never inside a surrogate pair.
QString breakableText(const QString& text) {
    QString result;
    result.reserve(text.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            run = 0;
        } else if (!c.isLowSurrogate() &&
                   run + (c.isHighSurrogate() ? 2 : 1) > LongestUnbrokenRun) {
            result += ZeroWidthSpace;
            run = 0;
        }
        result += c;
        if (!c.isSpace()) {
            ++run;
        }
    }
    return result;
}

// The width the text takes unwrapped, and that of its widest word, as the
// label measures them.
int pixelWidth(const QFontMetrics& metrics, const QString& text) {
    return metrics.size(0, text).width();
}

int widestWord(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        widest = std::max(widest, pixelWidth(metrics, word));
    }
    return widest;
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QMessageBox::Icon icon, const QString& caption,
                                            const QString& text) {
    const QString shortened = shortenedText(text);
    const QString shown = breakableText(shortened);
    auto box = std::make_unique<QMessageBox>(icon, caption, QString(), QMessageBox::Ok);
    // A message quoting what the user typed must show it as typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(shown);
    if (shortened != text) {
        // The whole message stays at hand, to read and to copy.
        box->setDetailedText(text);
    }
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
        buttons->setCenterButtons(true);
    }
    return box;
}

void QtMessageShower::showError(const QString& caption, const QString& text) {
    makeMessageBox(QMessageBox::Critical, caption, text)->exec();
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
        std::max(std::min(pixelWidth(metrics, text), limit), widestWord(metrics, text));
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
