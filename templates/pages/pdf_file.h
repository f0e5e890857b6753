#pragma once
// The template's pages to print at 1:1 as a PDF, on the paper of the
// settings. Needs QtGui.

#include <string>

#include "template_geometry.h"

namespace grifograf {

class TemplatePages;

// The pages of TemplatePages (template_pages.h) on the paper of the
// settings. Needs a Qt application object (QGuiApplication) for its fonts.
std::string templatePdf(const TemplateGeometry& geometry);
void saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry);
// The same with the pages laid out already (TemplatePages::forPaper of the
// geometry and its paper), so that what refuses them comes before any file.
std::string templatePdf(const TemplateGeometry& geometry, const TemplatePages& pages);
void saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry,
                     const TemplatePages& pages);

}  // namespace grifograf
