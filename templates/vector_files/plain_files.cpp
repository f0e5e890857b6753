/*
 * Hands the geometry to the CSV, SVG or DXF writer by file kind and returns true; for the PDF kind
 * it saves nothing and returns false.
 */
#include "plain_files.h"

#include "csv_file.h"
#include "dxf_file.h"
#include "svg_file.h"

namespace grifograf {

bool saveTemplateFileWithoutQt(TemplateFile file, const std::string& fileName,
                               const TemplateGeometry& geometry) {
    switch (file) {
        case TemplateFile::Csv:
            saveTemplateCsv(fileName, geometry);
            return true;
        case TemplateFile::Svg:
            saveTemplateSvg(fileName, geometry);
            return true;
        case TemplateFile::Dxf:
            saveTemplateDxf(fileName, geometry);
            return true;
        // PDF breaks out of the switch to the false return.
        case TemplateFile::Pdf:
            break;
    }
    return false;
}

}  // namespace grifograf
