#pragma once
// The two save dialogs of the window, behind the interface the save commands
// use, so that tests can answer them without a person.
//
// Both are Qt's own file dialog (not the desktop's): they add no extension to
// what the user typed, ask nothing when an existing file is chosen, keep the
// dialog's own title and start folder, and offer again the name last
// confirmed in them during this run. The picture dialog also lists picture
// types and previews the picture file selected in it.

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace grifograf {

class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    // Shows the dialog modally; true when the user confirmed a name.
    virtual bool execute() = 0;
    // After a confirmed dialog: the chosen file's full path, as the dialog gave it.
    virtual QString fileName() const = 0;
};

class QtSaveDialog : public SaveFileDialog {
public:
    // `nameFilters` is the file-type list, first entry selected at first; an
    // empty list shows none.
    explicit QtSaveDialog(QWidget* owner, QStringList nameFilters = {});
    ~QtSaveDialog() override;

    bool execute() override;
    QString fileName() const override { return fileName_; }

    // Made at the first opening, then kept, so it keeps its folder.
    QFileDialog* dialog() const { return dialog_; }

protected:
    // Lets a subclass add to the dialog once it is made.
    virtual void prepare(QFileDialog& dialog);

private:
    QWidget* owner_;
    QStringList nameFilters_;
    // Owned here, and also a child of the owner, which may delete it first.
    QPointer<QFileDialog> dialog_;
    QString fileName_;
    QString nameFilter_;
};

// The picture types listed by the picture dialog, in order.
QStringList pictureNameFilters();

class QtSavePictureDialog : public QtSaveDialog {
public:
    explicit QtSavePictureDialog(QWidget* owner);

    // The preview pane, once the dialog is made.
    QLabel* preview() const { return preview_; }
    // Shows the picture file at `path` in the pane, or nothing for a file that
    // is no picture Qt can read.
    void showPreview(const QString& path);

protected:
    void prepare(QFileDialog& dialog) override;

private:
    QLabel* preview_ = nullptr;
};

}  // namespace grifograf
