#pragma once
// Where the SVG and the DXF set their texts, in millimetres: the labels beside
// each fret and the title block past the drawing. Both files place them by
// these rules, so that they show the same drawing.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "template_geometry.h"

namespace grifograf::vector_layout {

constexpr double Margin = 10.0;         // blank paper around everything
constexpr double LabelGap = 2.0;        // from the board's edge to a label
constexpr double MaxLabelHeight = 3.0;  // a fret's number and position
constexpr double MinLabelHeight = 0.5;
constexpr double TitleHeight = 3.5;       // the title block's lines
constexpr double TitleLineSpacing = 5.0;  // baseline to baseline
constexpr double TitleGap = 10.0;         // from the drawing to the first title line
// A text's width is estimated as its characters times this many text heights:
// the mean advance of a sans-serif face, enough to leave room for the text.
constexpr double CharacterAdvance = 0.6;

// Where each side's labels stand along the board (x): at the fret's end on
// that edge, the treble side's (the numbers') at line.from, the bass side's at
// line.to; on a square board both are the fret's position.
inline double trebleEnd(const TemplateGeometry& geometry, size_t i) {
    return geometry.frets[i].line.from.x;
}
inline double bassEnd(const TemplateGeometry& geometry, size_t i) {
    return geometry.frets[i].line.to.x;
}

// Fret i's labels (from 0) as high as 0.8 of the narrowest spacing beside it
// on either edge (the nut's end counts for fret 1), so that they do not run
// into their neighbours' labels, within the bounds above.
inline double labelHeight(const TemplateGeometry& geometry, size_t i) {
    const auto& frets = geometry.frets;
    double narrowest = INFINITY;
    for (const auto& [end, nutEnd] :
         {std::pair{&trebleEnd, geometry.nut.from.x}, std::pair{&bassEnd, geometry.nut.to.x}}) {
        const double at = end(geometry, i);
        const double before = at - (i > 0 ? end(geometry, i - 1) : nutEnd);
        const double after = i + 1 < frets.size() ? end(geometry, i + 1) - at : before;
        narrowest = std::min({narrowest, before, after});
    }
    return std::clamp(0.8 * narrowest, MinLabelHeight, MaxLabelHeight);
}

// Characters, not bytes, of a UTF-8 text.
inline size_t characterCount(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

inline double estimatedTextWidth(std::string_view utf8, double height) {
    return static_cast<double>(characterCount(utf8)) * CharacterAdvance * height;
}

// How much further out than the first column's a staggered label stands: the
// widest of the first column's texts (`text`, of each fret) and a gap.
inline double staggerStep(const TemplateGeometry& geometry, std::string FretMark::*text) {
    double widest = 0;
    for (size_t i = 0; i < geometry.frets.size(); ++i) {
        if (geometry.frets[i].labelPlace == LabelPlace::Beside) {
            widest = std::max(
                widest, estimatedTextWidth(geometry.frets[i].*text, labelHeight(geometry, i)));
        }
    }
    return widest + LabelGap;
}

// A label's distance out from the first column: 0 beside the board, `step`
// staggered.
inline double labelShift(const FretMark& fret, double step) {
    return fret.labelPlace == LabelPlace::Staggered ? step : 0.0;
}

}  // namespace grifograf::vector_layout
