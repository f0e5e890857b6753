#pragma once
// The template's drawing for CAD/CAM as DXF (R2000, millimetres), from the
// one TemplateGeometry. Standard C++ and dxflib.

#include <string>

#include "template_geometry.h"

namespace grifograf {

std::string templateDxf(const TemplateGeometry& geometry);
void saveTemplateDxf(const std::string& fileName, const TemplateGeometry& geometry);

}  // namespace grifograf
