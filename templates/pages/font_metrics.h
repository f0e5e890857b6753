#pragma once
// The printed pages' font, DejaVu Sans, measured: a table of each
// character's advance made at build time from the font file
// (font_metrics_generator), so that the pages are laid out the same
// everywhere, with no font machinery at run time. Standard C++ only.

#include <string_view>

namespace grifograf::font_metrics {

// The face every painter of the pages names (the SVG pages, the Qt painter,
// the printer's refusal page), and its file, the one the build measured
// (GRIFOGRAF_PAGE_FONT), where the Qt painter loads it from.
constexpr std::string_view Family = "DejaVu Sans";
extern const char* const File;

// In units of the em (the text's size).
extern const double Ascent;
extern const double Descent;

// A UTF-8 text's advance at a size of `size` (mm in, mm out); a character
// the font lacks counts as its missing glyph, a malformed byte as one such.
double textWidth(std::string_view utf8, double size);

// The baseline that puts a text of `size` with its middle (between the
// ascent and the descent) at y.
inline double baselineFor(double middle, double size) {
    return middle + (Ascent - Descent) / 2 * size;
}

}  // namespace grifograf::font_metrics
