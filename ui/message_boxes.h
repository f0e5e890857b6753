#pragma once
// The program's two modal boxes, behind an interface so that tests can answer
// them without a person.

#include <QMessageBox>
#include <QString>
#include <memory>

namespace grifograf {

class MessageShower {
public:
    virtual ~MessageShower() = default;
    // The error box: stop icon, one OK button.
    virtual void showError(const QString& caption, const QString& text) = 0;
    // A plain message: no icon, one "OK" button.
    virtual void showMessage(const QString& caption, const QString& text) = 0;
};

// Qt's message boxes, owned by no window, modal for the whole application and
// centred on the screen; Enter and Esc close them.
class QtMessageShower : public MessageShower {
public:
    void showError(const QString& caption, const QString& text) override;
    void showMessage(const QString& caption, const QString& text) override;
};

// The box QtMessageShower opens, made but not shown: the text as plain text,
// one centred OK button that Enter and Esc press. A long text is shown
// shortened in the middle with "…" (a long quoted text, or else the whole
// text) and given whole as the box's details.
std::unique_ptr<QMessageBox> makeMessageBox(QMessageBox::Icon icon, const QString& caption,
                                            const QString& text);

}  // namespace grifograf
