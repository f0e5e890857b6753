#include "template_files.h"

namespace grifograf {

// Not written yet.
std::string templateSvg(const TemplateGeometry&) {
    throw Exception("SVG templates are not available yet");
}

void saveTemplateSvg(const std::string&, const TemplateGeometry&) {
    throw Exception("SVG templates are not available yet");
}

}  // namespace grifograf
