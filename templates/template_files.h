#pragma once
// The template's four files, each walking the one TemplateGeometry:
//
//   TemplateGeometry ──templateCsv──► positions table (RFC 4180)
//                    ──templateSvg──► drawing, 1 user unit = 1 mm
//                    ──templateDxf──► drawing for CAD/CAM (R2000, millimetres)
//                    ──saveTemplatePdf──► pages to print at 1:1 (paper from the settings)
//     ──saveFileReplacing──► the named file
//
// The same geometry gives the same CSV, SVG and DXF bytes on every run: none
// of them records a time. Saving fails as every save of the program does
// (EFCreateError, EWriteError, SaveStopped) and replaces a file only once the
// new one is complete.

#include <string>

#include "template_geometry.h"

namespace grifograf {

class TemplatePages;

// Header "fret,from_nut_mm,from_previous_mm,to_saddle_mm" ("_in" in inches),
// then one row per fret; "." as the decimal point, 3 decimals in mm, 4 in
// inches; every line ends in CR LF.
std::string templateCsv(const TemplateGeometry& geometry);
void saveTemplateCsv(const std::string& fileName, const TemplateGeometry& geometry);

std::string templateSvg(const TemplateGeometry& geometry);
void saveTemplateSvg(const std::string& fileName, const TemplateGeometry& geometry);

std::string templateDxf(const TemplateGeometry& geometry);
void saveTemplateDxf(const std::string& fileName, const TemplateGeometry& geometry);

// The pages of TemplatePages (template_pages.h) on the paper of the
// settings. Needs a Qt application object (QGuiApplication) for its fonts.
std::string templatePdf(const TemplateGeometry& geometry);
void saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry);
// The same with the pages laid out already (TemplatePages::forPaper of the
// geometry and its paper), so that what refuses them comes before any file.
std::string templatePdf(const TemplateGeometry& geometry, const TemplatePages& pages);
void saveTemplatePdf(const std::string& fileName, const TemplateGeometry& geometry,
                     const TemplatePages& pages);

// The file of a kind (TemplateFileKinds) as its writer above saves it.
void saveTemplateFile(TemplateFile file, const std::string& fileName,
                      const TemplateGeometry& geometry);
// The same for the kinds written without Qt (template_plain_files: all but
// the PDF); false, and nothing saved, for the PDF.
bool saveTemplateFileWithoutQt(TemplateFile file, const std::string& fileName,
                               const TemplateGeometry& geometry);

}  // namespace grifograf
