#include "qt_files.h"

#include <QGuiApplication>
#include <QPalette>

#include "bitmap_file.h"
#include "fretboard.h"
#include "pdf_file.h"
#include "table_page.h"
#include "template_files.h"

namespace grifograf {

QtFileWriters::QtFileWriters(std::function<void()> beforeDrawing)
    : beforeDrawing_(std::move(beforeDrawing)) {}

void QtFileWriters::beforeDrawing() {
    if (beforeDrawing_) {
        beforeDrawing_();
    }
}

FretCalcResult QtFileWriters::calculateAndDraw(const CalculationInputs& inputs,
                                               const std::string& separator, FretTableTarget& table,
                                               FretSpacing& spacing) {
    // The fret numbers in the application's text colour, as the window draws them.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        image_.setWindowTextColor(QGuiApplication::palette().color(QPalette::WindowText).rgb() &
                                  0xFFFFFF);
    }
    return runCalculationCommand(inputs, separator, table, image_, spacing);
}

void QtFileWriters::checkPicture() {
    if (const Bitmap* picture = image_.drawnBitmap(); picture == nullptr || !picture->hasPixels()) {
        throw Exception(EmptyPictureMessage);
    }
}

void QtFileWriters::layOutTemplatePdf(const TemplateGeometry& geometry) {
    pdfPages_.reset();
    pdfPages_.emplace(TemplatePages::forPaper(geometry, geometry.settings.paper));
}

void QtFileWriters::savePicture(const std::string& fileName) {
    savePictureFile(fileName, *image_.drawnBitmap());
}

void QtFileWriters::saveTablePage(const std::string& fileName, const CalculationInputs& inputs,
                                  const GridCells& table) {
    grifograf::saveTablePage(fileName, inputs, table);
}

void QtFileWriters::saveTemplateFile(TemplateFile file, const std::string& fileName,
                                     const TemplateGeometry& geometry) {
    // The PDF's pages were laid out before any file was written.
    if (file == TemplateFile::Pdf && pdfPages_) {
        grifograf::saveTemplatePdf(fileName, geometry, *pdfPages_);
    } else {
        grifograf::saveTemplateFile(file, fileName, geometry);
    }
}

}  // namespace grifograf
