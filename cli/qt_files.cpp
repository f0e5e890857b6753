/*
 * Implements QtFiles for grifograf-cli-qt: the first layout runs the callback that makes the Qt
 * application, then lays out pages for the geometry's paper, which saving reuses or lays out
 * itself when none exist.
 */
#include "qt_files.h"

#include "pdf_file.h"

namespace grifograf {

QtFileWriters::QtFileWriters(std::function<void()> makeApplication)
    : makeApplication_(std::move(makeApplication)) {}

void QtFileWriters::layOutTemplatePdf(const TemplateGeometry& geometry) {
    if (makeApplication_) {
        // std::exchange empties the callback before calling it, so a later layout never makes a
        // second application.
        std::exchange(makeApplication_, {})();
    }
    pdfPages_.reset();
    pdfPages_.emplace(TemplatePages::forPaper(geometry, geometry.settings.paper));
}

void QtFileWriters::saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry) {
    // The pages were laid out before any file was written.
    if (!pdfPages_) {
        layOutTemplatePdf(geometry);
    }
    grifograf::saveTemplatePdf(fileName, geometry, *pdfPages_);
}

}  // namespace grifograf
