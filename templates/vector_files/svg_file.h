#pragma once
// The template's drawing as SVG, 1 user unit = 1 mm, from the one
// TemplateGeometry. Standard C++ only.

#include <string>

#include "template_geometry.h"

namespace grifograf {

std::string templateSvg(const TemplateGeometry& geometry);
void saveTemplateSvg(const std::string& fileName, const TemplateGeometry& geometry);

}  // namespace grifograf
