#include "template_files.h"

#include "dxf_file.h"
#include "pdf_file.h"
#include "plain_files.h"

namespace grifograf {

void saveTemplateFile(TemplateFile file, const std::string& fileName,
                      const TemplateGeometry& geometry) {
    if (saveTemplateFileWithoutQt(file, fileName, geometry)) {
        return;
    }
    switch (file) {
        case TemplateFile::Dxf:
            saveTemplateDxf(fileName, geometry);
            break;
        case TemplateFile::Pdf:
            saveTemplatePdf(fileName, geometry);
            break;
        case TemplateFile::Csv:
        case TemplateFile::Svg:
            break;
    }
}

}  // namespace grifograf
