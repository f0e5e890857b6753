/*
 * Saves the CSV text that templateCsv makes under the given name, through saveFileReplacing.
 */
#include "save_file.h"
#include "template_files.h"

namespace grifograf {

void saveTemplateCsv(const std::string& fileName, const TemplateGeometry& geometry) {
    saveFileReplacing(fileName, templateCsv(geometry));
}

}  // namespace grifograf
