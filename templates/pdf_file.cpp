#include "template_files.h"

namespace grifograf {

// Not written yet.
void saveTemplatePdf(const std::string&, const TemplateGeometry&) {
    throw Exception("PDF templates are not available yet");
}

}  // namespace grifograf
