#pragma once
// The template's four files, each walking the one TemplateGeometry:
//
//   TemplateGeometry ──templateCsv──► positions table (RFC 4180)      csv_file.h
//                    ──templateSvg──► drawing, 1 user unit = 1 mm     svg_file.h
//                    ──templateDxf──► drawing for CAD/CAM (R2000, millimetres)  dxf_file.h
//                    ──saveTemplatePdf──► pages to print at 1:1 (paper from the settings)
//                                                                     pdf_file.h
//     ──saveFileReplacing──► the named file
//
// The same geometry gives the same CSV, SVG and DXF bytes on every run: none
// of them records a time. Saving fails as every save of the program does
// (EFCreateError, EWriteError, SaveStopped) and replaces a file only once the
// new one is complete.

#include <string>

#include "template_geometry.h"

namespace grifograf {

// The file of a kind (TemplateFileKinds) as its writer saves it; the kinds
// written without Qt are saveTemplateFileWithoutQt's (plain_files.h).
void saveTemplateFile(TemplateFile file, const std::string& fileName,
                      const TemplateGeometry& geometry);

}  // namespace grifograf
