#pragma once
// The program's two modal boxes, behind an interface so that tests can answer
// them without a person.

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QScreen;

namespace grifograf {

class MessageShower {
public:
    virtual ~MessageShower() = default;
    // The error box: stop icon, one OK button.
    virtual void showError(const QString& caption, const QString& text) = 0;
    // A plain message: no icon, one "OK" button, shown on `screen` (the
    // screen of the window it is for; none: the primary screen).
    virtual void showMessage(const QString& caption, const QString& text, QScreen* screen) = 0;
};

// Qt's message boxes, owned by no window, modal for the whole application and
// centred on the screen; Enter and Esc close them.
class QtMessageShower : public MessageShower {
public:
    void showError(const QString& caption, const QString& text) override;
    void showMessage(const QString& caption, const QString& text, QScreen* screen) override;
};

// The widest a plain message's text may run on a screen of this width before
// it wraps: half of it.
int messageWrapWidth(int screenWidth);

// The plain message box: the text in the system's message font, word-wrapped
// to at most half the width of its screen (a single word wider than that keeps
// its whole width), one "OK" button centred below it, no icon; centred on its
// screen and modal for the whole application. Enter and Esc close it.
class PlainMessageBox : public QDialog {
public:
    PlainMessageBox(const QString& caption, const QString& text, QScreen* screen);

    QLabel* textLabel() const { return label_; }
    QPushButton* okButton() const { return ok_; }

private:
    QLabel* label_;
    QPushButton* ok_;
};

// The box QtMessageShower opens, made but not shown: the text as plain text,
// one centred OK button that Enter and Esc press. A text up to 2500
// characters is shown whole (a run of more than 50 characters without a
// space wraps inside the box); a longer one is shown shortened in the middle
// with "…" (its quoted text, or else the whole text) and given whole as the
// box's details.
std::unique_ptr<QMessageBox> makeMessageBox(QMessageBox::Icon icon, const QString& caption,
                                            const QString& text);

}  // namespace grifograf
