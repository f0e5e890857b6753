/*
 * Both DXF calls raise Exception with the same message and produce no text or file, whatever
 * geometry they get.
 */
#include "template_files.h"

namespace grifograf {

// Not written yet.
std::string templateDxf(const TemplateGeometry&) {
    throw Exception("DXF templates are not available yet");
}

void saveTemplateDxf(const std::string&, const TemplateGeometry&) {
    throw Exception("DXF templates are not available yet");
}

}  // namespace grifograf
