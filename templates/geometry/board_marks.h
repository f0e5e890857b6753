#pragma once
// The marks of the board as it is built, added to a finished template
// geometry by buildTemplate: the saddle's and the nut's compensation ticks and
// lines, a zero fret with its string guide, a short string's peg and the
// frets that stop beside it.

#include <functional>
#include <string>
#include <vector>

#include "template_geometry.h"

namespace grifograf {

// Adds the marks the settings ask for to `geometry`, whose frets, strings,
// nut and saddle are in place; raises ETemplateError for marks that cannot be
// placed (a list of another length than the strings', a saddle point before
// the last fret, a nut point at or beyond the first fret after it, a short
// string that is not an outer one or starts at no fret of the board).
void addBoardMarks(TemplateGeometry& geometry);

// The title block's lines for the marks, in the order they are listed above.
std::vector<std::string> boardMarkTitleLines(const TemplateGeometry& geometry);

// Every point a mark reaches, for the drawing's extent.
void forEachMarkPoint(const TemplateGeometry& geometry,
                      const std::function<void(const Point&)>& take);

}  // namespace grifograf
