#pragma once
// The template files written without Qt, by kind (TemplateFileKinds).

#include <string>

#include "template_geometry.h"

namespace grifograf {

// The file of a kind as its writer saves it, for the kinds written without
// Qt (template_plain_files: all but the PDF); false, and nothing saved, for
// the PDF.
bool saveTemplateFileWithoutQt(TemplateFile file, const std::string& fileName,
                               const TemplateGeometry& geometry);

}  // namespace grifograf
