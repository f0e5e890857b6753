#pragma once
// The template's positions as a table (RFC 4180), from the one
// TemplateGeometry. Standard C++ only.

#include <string>

#include "template_geometry.h"

namespace grifograf {

// Header "fret,from_nut_mm,from_previous_mm,to_saddle_mm" ("_in" in inches),
// then one row per fret; "." as the decimal point, 3 decimals in mm, 4 in
// inches; every line ends in CR LF.
std::string templateCsv(const TemplateGeometry& geometry);
void saveTemplateCsv(const std::string& fileName, const TemplateGeometry& geometry);

}  // namespace grifograf
