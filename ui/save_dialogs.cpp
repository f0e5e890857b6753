#include "save_dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace grifograf {

namespace {

constexpr QSize PreviewSize{160, 160};

}  // namespace

QtSaveDialog::QtSaveDialog(QWidget* owner, QStringList nameFilters)
    : owner_(owner), nameFilters_(std::move(nameFilters)) {}

QtSaveDialog::~QtSaveDialog() {
    delete dialog_.data();
}

bool QtSaveDialog::execute() {
    if (!dialog_) {
        dialog_ = new QFileDialog(owner_);
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->setOption(QFileDialog::DontConfirmOverwrite);
        dialog_->setAcceptMode(QFileDialog::AcceptSave);
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setDefaultSuffix(QString());
        if (nameFilters_.isEmpty()) {
            // Qt would list "All Files (*)"; this dialog lists no types.
            for (const char* name : {"fileTypeCombo", "fileTypeLabel"}) {
                if (auto* widget = dialog_->findChild<QWidget*>(QLatin1String(name))) {
                    widget->hide();
                }
            }
        } else {
            dialog_->setNameFilters(nameFilters_);
            nameFilter_ = nameFilters_.first();
        }
        prepare(*dialog_);
    }
    if (!fileName_.isEmpty()) {
        dialog_->selectFile(fileName_);
    }
    if (!nameFilter_.isEmpty()) {
        dialog_->selectNameFilter(nameFilter_);
    }
    if (dialog_->exec() != QDialog::Accepted || dialog_->selectedFiles().isEmpty()) {
        return false;
    }
    fileName_ = dialog_->selectedFiles().first();
    if (!nameFilters_.isEmpty()) {
        nameFilter_ = dialog_->selectedNameFilter();
    }
    return true;
}

void QtSaveDialog::prepare(QFileDialog& /*dialog*/) {}

QStringList pictureNameFilters() {
    return {
        QStringLiteral("All (*.bmp *.ico *.emf *.wmf)"),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Icons (*.ico)"),
        QStringLiteral("Enhanced Metafiles (*.emf)"),
        QStringLiteral("Metafiles (*.wmf)"),
    };
}

QtSavePictureDialog::QtSavePictureDialog(QWidget* owner)
    : QtSaveDialog(owner, pictureNameFilters()) {}

void QtSavePictureDialog::prepare(QFileDialog& dialog) {
    preview_ = new QLabel(&dialog);
    preview_->setObjectName(QStringLiteral("picturePreview"));
    preview_->setFixedSize(PreviewSize);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Qt's dialog lays itself out on a grid; the pane takes a column of its own.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview_,
                     [this](const QString& path) { showPreview(path); });
}

void QtSavePictureDialog::showPreview(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() &&
        (size.width() > PreviewSize.width() || size.height() > PreviewSize.height())) {
        reader.setScaledSize(size.scaled(PreviewSize, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        preview_->clear();
    } else {
        preview_->setPixmap(QPixmap::fromImage(image));
    }
}

}  // namespace grifograf
