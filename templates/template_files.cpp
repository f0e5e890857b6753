/*
 * Tries the Qt-free writers first; only a file they do not take, and only of the Pdf kind, goes to
 * saveTemplatePdf.
 */
#include "template_files.h"

#include "pdf_file.h"
#include "plain_files.h"

namespace grifograf {

void saveTemplateFile(TemplateFile file, const std::string& fileName,
                      const TemplateGeometry& geometry) {
    if (saveTemplateFileWithoutQt(file, fileName, geometry)) {
        return;
    }
    if (file == TemplateFile::Pdf) {
        saveTemplatePdf(fileName, geometry);
    }
}

}  // namespace grifograf
