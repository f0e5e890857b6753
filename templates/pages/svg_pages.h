#pragma once
// The printed template's pages as SVG: one document per page of the page
// model, as large as its paper in mm (width and height in mm, the viewBox
// the same numbers, so one user unit is one millimetre, no transforms), to
// print at 100 %. Standard C++ only.
//
//   <svg>                    the paper, mm
//     <title>                the pages' title
//     <defs><clipPath id="drawing-area">   the drawing's window (a page of a tile)
//     <g id="header">, <g id="drawing">, <g id="marks">, <g id="table">, <g id="ruler">
//
// The texts are in DejaVu Sans at their sizes, each anchored where the page
// model aligns it (start, middle or end).

#include <string>
#include <vector>

#include "page_model.h"

namespace grifograf {

std::vector<std::string> templateSvgPages(const PageModel& model);

}  // namespace grifograf
