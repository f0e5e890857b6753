#include "template_printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <exception>
#include <memory>
#include <string_view>

#include "exceptions.h"
#include "font_metrics.h"
#include "save_file.h"

namespace grifograf {

void QtTemplatePrintDialogs::preview(QPrinter& printer,
                                     const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog dialog(&printer, owner_);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* shown) { paint(*shown); });
    dialog.exec();
}

bool QtTemplatePrintDialogs::choosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, owner_);
    // Every page, each as it is: no selection, current page or page range,
    // which the pages would have to be filtered for here and, on some
    // printers, would be filtered again by the print system.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

void prepareTemplatePrinter(QPrinter& printer, const TemplateGeometry& geometry) {
    printer.setFullPage(false);
    printer.setPageSize(templatePageSize(geometry));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The smallest margins the printer allows; the pages keep their own.
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
    printer.setDocName(QString::fromStdString(geometry.titleLines.front()));
}

PageSheet printerSheet(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    return PageSheet{paper.width(),
                     paper.height(),
                     printable.left() - paper.left(),
                     printable.top() - paper.top(),
                     paper.right() - printable.right(),
                     paper.bottom() - printable.bottom()};
}

TemplatePages printerPages(const QPrinter& printer, const TemplateGeometry& geometry) {
    const PageSheet sheet = printerSheet(printer);
    if (geometry.settings.paper == PaperSize::Fit) {
        // The PDF's one fitted page, where the printer still has that paper
        // (to the point the page size was rounded to) and prints within its
        // margins.
        TemplatePages fitted = TemplatePages::fitted(geometry);
        const PageSheet& own = fitted.sheet();
        if (std::fabs(sheet.width - own.width) < 0.5 &&
            std::fabs(sheet.height - own.height) < 0.5 &&
            std::max({sheet.left, sheet.top, sheet.right, sheet.bottom}) <= PageMargin) {
            return fitted;
        }
    }
    return TemplatePages(geometry, sheet);
}

namespace {

void paintPages(QPrinter& printer, const TemplatePages& pages) {
    const PageSheet sheet = printerSheet(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw EFCreateError(printer.outputFileName().isEmpty()
                                ? printer.printerName().toStdString()
                                : QFile::encodeName(printer.outputFileName()).toStdString());
    }
    // Without full-page mode the device's origin is the printable area's corner.
    const QPointF origin = printer.fullPage() ? QPointF() : QPointF(sheet.left, sheet.top);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0) {
            printer.newPage();
        }
        pages.paint(painter, i, origin);
    }
    painter.end();
}

}  // namespace

void paintTemplate(QPrinter& printer, const TemplateGeometry& geometry) {
    const TemplatePages pages = printerPages(printer, geometry);
    // (A preview paints on an engine of its own even with a file name set.)
    const QPaintEngine* engine = printer.paintEngine();
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        engine == nullptr || engine->type() != QPaintEngine::Pdf) {
        paintPages(printer, pages);
        return;
    }
    // Printed to a file ("Print to File" in the dialog): QPrinter would lose a
    // failed write without a word, and would leave half a file in place of
    // the old one. It prints to a scratch file instead, which is then saved
    // as every file of the program is.
    const QString target = printer.outputFileName();
    const std::string targetName = QFile::encodeName(target).toStdString();
    // The scratch folder is the system's; where that cannot be written (TMPDIR
    // read-only, missing or no folder), a hidden one beside the target, which
    // goes with the scratch file.
    std::unique_ptr<QTemporaryDir> scratch;
    if (const QString system = QDir::tempPath(); !system.isEmpty() && QFileInfo(system).isDir()) {
        scratch =
            std::make_unique<QTemporaryDir>(system + QStringLiteral("/grifograf-print-XXXXXX"));
    }
    if (!scratch || !scratch->isValid()) {
        scratch = std::make_unique<QTemporaryDir>(QFileInfo(target).absolutePath() +
                                                  QStringLiteral("/.grifograf-print-XXXXXX"));
    }
    if (!scratch->isValid()) {
        throw EFCreateError(targetName);
    }
    const QString file = scratch->filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    try {
        paintPages(printer, pages);
    } catch (...) {
        printer.setOutputFileName(target);
        throw;
    }
    printer.setOutputFileName(target);
    QFile printed(file);
    if (!printed.open(QIODevice::ReadOnly)) {
        throw EWriteError();
    }
    const QByteArray bytes = printed.readAll();
    if (!bytes.endsWith("%%EOF\n")) {
        throw EWriteError();  // the scratch file's disk is full
    }
    saveFileReplacing(targetName,
                      std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void paintRefusal(QPrinter& printer, const std::string& message) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    // The printable area, in the device's units from its own origin.
    const QRectF area(QPointF(), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    QFont font(QString::fromUtf8(font_metrics::Family));
    font.setPointSizeF(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const qreal inset = printer.resolution() * 5 / MillimetresPerInch;  // 5 mm
    painter.drawText(area.adjusted(inset, inset, -inset, -inset),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromStdString(errorBoxText(message)));
    painter.end();
}

void previewTemplate(const TemplateGeometry& geometry, TemplatePrintDialogs& dialogs) {
    QPrinter printer(QPrinter::HighResolution);
    prepareTemplatePrinter(printer, geometry);
    printerPages(printer, geometry);  // refused before the preview opens
    std::exception_ptr failure;
    dialogs.preview(printer, [&](QPrinter& shown) {
        // The preview draws on an engine of its own; printing from it, on the
        // printer's.
        const QPaintEngine* engine = shown.paintEngine();
        const bool previewing = engine != nullptr && engine->type() == QPaintEngine::Picture;
        // Nothing may escape into the dialog's event handling.
        try {
            paintTemplate(shown, geometry);
            if (!previewing) {
                failure = nullptr;  // a paper that fits: an earlier failure is past
            }
        } catch (const ETemplateError& e) {
            if (previewing) {
                // A paper chosen in the preview that cannot take the
                // template: the preview says so at once, on its one page.
                paintRefusal(shown, e.message());
            } else {
                failure = std::current_exception();
            }
        } catch (...) {
            if (!previewing) {
                failure = std::current_exception();
            }
        }
    });
    // A failure printing from the preview ends the command once it is closed.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void printTemplate(const TemplateGeometry& geometry, TemplatePrintDialogs& dialogs) {
    QPrinter printer(QPrinter::HighResolution);
    prepareTemplatePrinter(printer, geometry);
    if (!dialogs.choosePrinter(printer)) {
        return;
    }
    paintTemplate(printer, geometry);
}

}  // namespace grifograf
