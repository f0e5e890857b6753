#include "save_dialogs.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

namespace grifograf {

namespace {

constexpr QSize PreviewSize{160, 160};

// Widens a dialog, each time it is shown, until `tree`'s columns all fit.
class ColumnFitter : public QObject {
public:
    ColumnFitter(QTreeView* tree, QWidget* dialog) : QObject(dialog), tree_(tree) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && tree_ != nullptr) {
            auto* dialog = static_cast<QWidget*>(watched);
            const QHeaderView* header = tree_->header();
            int columns = 0;
            for (int i = 0; i < header->count(); ++i) {
                columns += header->isSectionHidden(i) ? 0 : header->sectionSize(i);
            }
            const int lacking = columns - tree_->viewport()->width();
            if (lacking > 0) {
                dialog->resize(dialog->width() + lacking, dialog->height());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QTreeView> tree_;
};

// How the type column names the files these dialogs save, and a folder.
QStringList typeSamples() {
    const QMimeDatabase types;
    QStringList comments;
    for (const char* name : {"inode/directory", "text/html", "image/bmp", "application/pdf",
                             "image/svg+xml", "image/vnd.dxf", "text/csv"}) {
        comments << types.mimeTypeForName(QLatin1String(name)).comment();
    }
    return comments;
}

// Qt's dialog starts too narrow for its own columns: the size, type and date
// of a file showed a few characters around "…". Each column gets the width of
// its header and of a long usual text in it (in the locale's formats), and
// the dialog grows to show all of them beside the side bar.
void showWholeColumns(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr) {
        return;
    }
    QHeaderView* header = tree->header();
    const QFontMetrics metrics(tree->font());
    const int padding = 3 * metrics.horizontalAdvance(u'M');
    const QLocale locale = QLocale::system();
    const QDateTime late(QDate(2026, 12, 28), QTime(23, 58, 58));
    const QStringList samples[] = {
        {QStringLiteral("wwwwwwwwwwwwwwwwwwwwwwwwww")},
        {locale.formattedDataSize(999'900'000'000), locale.formattedDataSize(1023)},
        typeSamples(),
        {locale.toString(late, QLocale::ShortFormat)},
    };
    for (int column = 0; column < header->count() && column < 4; ++column) {
        int widest = metrics.horizontalAdvance(
            header->model()->headerData(column, Qt::Horizontal).toString());
        for (const QString& sample : samples[column]) {
            widest = std::max(widest, metrics.horizontalAdvance(sample));
        }
        // The name column keeps Qt's width where that is wider.
        const int width = std::max(widest + padding, column == 0 ? header->sectionSize(0) : 0);
        header->resizeSection(column, width);
    }
    dialog.resize(dialog.width(), std::max(dialog.sizeHint().height(), 28 * metrics.height()));
    // Once shown, and laid out with whatever a subclass added beside the list,
    // the dialog grows by what the columns still lack.
    dialog.installEventFilter(new ColumnFitter(tree, &dialog));
}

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
        showWholeColumns(*dialog_);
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
