/*
 * Builds the full-size TemplateGeometry from a CompletedCalculation and TemplateSettings, and
 * supplies the text helpers every writer uses to print lengths. buildTemplate first rejects bad
 * settings through templateSettingsProblem, then checks the positions, the scale length and the
 * sizes. Only then does it fill the geometry: frets with their widths, lines, slots and texts,
 * then label places, outline, centre line and saddle, and last the title lines, which read the
 * finished frets. The remaining functions format numbers without a negative zero, derive the
 * positions table, and look paper and unit names up in the Papers and Units tables.
 */
#include "template_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "decimal_text.h"
#include "number_text.h"

namespace grifograf {

namespace {

// A setting or M in the title block: as given in mm, or to 0.001 in.
template <typename Number>
std::string titleLength(Number millimetres, LengthUnit units) {
    // Both branches end with a space and the unit's short name. A factor of exactly 1 keeps the
    // value's shortest form, so 43 prints as 43. Any other unit is divided by its factor and
    // rounded to its label decimals, so 648 mm at a factor of 25.4 and 3 decimals gives 25.512.
    const Unit& unit = unitOf(units);
    // Millimetres as given; another unit to its labels' decimals.
    if (unit.millimetres != 1.0) {
        return fixedText(static_cast<double>(millimetres) / unit.millimetres, unit.labelDecimals) +
               " " + std::string(unit.shortName);
    }
    return shortestText(millimetres) + " " + std::string(unit.shortName);
}

// Must run after the frets are in g, because the fret count in two of the lines is g.frets.size();
// buildTemplate calls it last. The lines give, in order: the heading; M with K and the fret count;
// the widths at the nut and at the last fret with the end margin; the slot width or, when
// slotWidth is 0, a line saying frets are centre lines; and the unit the distances use.
std::vector<std::string> titleLines(const TemplateGeometry& g) {
    const TemplateSettings& s = g.settings;
    const auto fretCount = static_cast<int32_t>(g.frets.size());
    std::vector<std::string> lines;
    lines.push_back("Грифограф: шаблон грифа в натуральную величину");
    lines.push_back("Мензура M = " + titleLength(g.scaleLength, s.units) +
                    "; K = " + shortestText(g.intervalCoef) + "; ладов: " + IntToStr(fretCount));
    lines.push_back("Ширина у порожка " + titleLength(s.nutWidth, s.units) + ", у " +
                    IntToStr(fretCount) + "-го лада " + titleLength(s.endWidth, s.units) +
                    "; за последним ладом " + titleLength(s.endMargin, s.units));
    lines.push_back(s.slotWidth > 0 ? "Прорези шириной " + titleLength(s.slotWidth, s.units)
                                    : std::string("Лады: осевые линии прорезей"));
    lines.push_back("Расстояния от порожка, " + std::string(unitOf(s.units).inWords));
    return lines;
}

// Frets that crowd together (K well above 1, a short scale with many frets)
// keep only the labels that do not run into a neighbour's.
void placeLabels(std::vector<FretMark>& frets, double M) {
    // Each column remembers the position of the last label it took, and -INFINITY lets fret 1 go
    // anywhere. A fret goes Beside when it is at least LabelRoom past the last Beside label and at
    // least LabelRoom short of M, where the saddle's label sits. Otherwise it goes Staggered when
    // it is LabelRoom past the last Staggered label, and otherwise it is LeftOut. Frets at 30.0,
    // 30.5, 31.0 and 31.3 mm come out Beside, Staggered, LeftOut (0.5 from both) and Beside (1.3
    // past 30.0).
    double lastBeside = -INFINITY;
    double lastStaggered = -INFINITY;
    for (FretMark& fret : frets) {
        if (fret.position - lastBeside >= LabelRoom && M - fret.position >= LabelRoom) {
            fret.labelPlace = LabelPlace::Beside;
            lastBeside = fret.position;
        } else if (fret.position - lastStaggered >= LabelRoom) {
            fret.labelPlace = LabelPlace::Staggered;
            lastStaggered = fret.position;
        } else {
            fret.labelPlace = LabelPlace::LeftOut;
        }
    }
}

}  // namespace

// A negative FretCount yields no positions, and one above MaxFrets is cut to MaxFrets. The first
// that many of FretPositions are copied, so a count of 24 copies entries 0 to 23 as frets 1 to 24.
CompletedCalculation completedCalculation(const FretCalcResult& result) {
    CompletedCalculation calculation;
    calculation.scaleLength = result.ScaleLength;
    calculation.intervalCoef = result.IntervalCoef;
    const auto frets = static_cast<size_t>(std::clamp(result.FretCount, 0, MaxFrets));
    calculation.positions.assign(result.FretPositions.begin(),
                                 result.FretPositions.begin() + static_cast<ptrdiff_t>(frets));
    return calculation;
}

// The drawing runs to whichever end lies further from the nut: the board's end (last fret plus
// margin) or the saddle at M. buildTemplate keeps M beyond the last fret, but not necessarily
// beyond the margin.
double TemplateGeometry::length() const {
    return std::max(boardLength, static_cast<double>(scaleLength));
}

// Takes half the widest thing across the board: the two width settings, and twice each outline
// corner's distance from the centre line. The corners catch a board whose taper carries on past
// the last fret. With 43 mm at the nut, 56 mm at a last fret 300 mm out and a 6 mm margin, the end
// is 43 + 13 × 306 / 300 = 56.26 mm wide, so halfWidth is 28.13.
double TemplateGeometry::halfWidth() const {
    double widest = std::max(settings.nutWidth, settings.endWidth);
    for (const Point& corner : outline) {
        widest = std::max(widest, 2 * std::fabs(corner.y));
    }
    return widest / 2;
}

// The checks run in a fixed order: nut width, end width, end margin, slot width, each lower bound
// before its upper one. Only the first failure is returned. Widths must be strictly positive,
// while a zero margin or slot width passes.
std::optional<std::string> templateSettingsProblem(const TemplateSettings& s) {
    // A length beyond any drawing (an infinity included) is named as too
    // large, not as too small; NaN fails the lower bound.
    const std::string atMost = " must not be more than " + shortestText(MaxTemplateExtent) + " mm";
    if (!(s.nutWidth > 0)) {
        return "The nut width must be greater than 0 mm";
    }
    if (!(s.nutWidth <= MaxTemplateExtent)) {
        return "The nut width" + atMost;
    }
    if (!(s.endWidth > 0)) {
        return "The width at the last fret must be greater than 0 mm";
    }
    if (!(s.endWidth <= MaxTemplateExtent)) {
        return "The width at the last fret" + atMost;
    }
    if (!(s.endMargin >= 0)) {
        return "The end margin must not be below 0 mm";
    }
    if (!(s.endMargin <= MaxTemplateExtent)) {
        return "The end margin" + atMost;
    }
    if (!(s.slotWidth >= 0)) {
        return "The slot width must not be below 0 mm";
    }
    if (!(s.slotWidth <= MaxTemplateExtent)) {
        return "The slot width" + atMost;
    }
    return std::nullopt;
}

TemplateGeometry buildTemplate(const CompletedCalculation& calculation,
                               const TemplateSettings& settings) {
    // Settings are checked before the calculation, so a bad setting is the one reported even when
    // the positions are bad too.
    if (const auto problem = templateSettingsProblem(settings)) {
        throw ETemplateError(*problem);
    }
    const std::vector<float>& positions = calculation.positions;
    if (positions.empty()) {
        throw ETemplateError("There is no fret to draw");
    }
    const double M = calculation.scaleLength;
    // previous starts at the nut (0), so the first spacing measured is nut to fret 1, and
    // narrowest covers every gap including that one. Equality is tested before order so that a tie
    // gets the message naming both frets. Those frets are numbered i and i + 1 because fret
    // numbers start at 1.
    double previous = 0;
    double narrowest = INFINITY;
    for (size_t i = 0; i < positions.size(); ++i) {
        const float position = positions[i];
        if (!std::isfinite(position)) {
            throw ETemplateError("The fret positions are not finite numbers");
        }
        // Frets that crowd together far from the nut (K well above 1, many
        // frets) meet where single precision can no longer tell them apart.
        if (position == previous) {
            throw ETemplateError(i == 0 ? std::string("Fret 1 falls on the nut")
                                        : "Frets " + IntToStr(static_cast<int32_t>(i)) + " and " +
                                              IntToStr(static_cast<int32_t>(i + 1)) +
                                              " fall on the same place, " + fixedText(position, 3) +
                                              " mm from the nut");
        }
        if (position < previous) {
            throw ETemplateError("The frets do not follow one another away from the nut");
        }
        narrowest = std::min(narrowest, position - previous);
        previous = position;
    }
    // last is positive here: the first position was finite and above 0, and every later one is
    // larger. The taper division below relies on this.
    const double last = positions.back();
    // isfinite also rejects a NaN M, which would fail every comparison and pass M <= last.
    if (!std::isfinite(M) || M <= last) {
        throw ETemplateError("The scale length must lie beyond the last fret");
    }
    // Both far ends of the drawing are bounded: the saddle at M and the board's end at last +
    // endMargin.
    if (M > MaxTemplateExtent || last + settings.endMargin > MaxTemplateExtent) {
        throw ETemplateError("The template would be longer than " +
                             shortestText(MaxTemplateExtent) + " mm");
    }
    // A slot may equal the narrowest spacing but not exceed it. The message prints the spacing
    // with as many decimals as it takes to differ from the slot width: a 0.5004 mm slot against a
    // 0.5 mm spacing prints 0.5000, not 0.500.
    if (settings.slotWidth > narrowest) {
        throw ETemplateError("The slot width " + shortestText(settings.slotWidth) +
                             " mm is wider than the narrowest fret spacing, " +
                             fixedTextApart(narrowest, settings.slotWidth, 3) + " mm");
    }

    TemplateGeometry g;
    g.settings = settings;
    g.scaleLength = calculation.scaleLength;
    g.intervalCoef = calculation.intervalCoef;
    g.boardLength = last + settings.endMargin;
    // The board tapers linearly from the nut width to the end width at the
    // last fret, and goes on so to its end.
    const double taper = (settings.endWidth - settings.nutWidth) / last;
    const auto widthAt = [&](double x) { return settings.nutWidth + taper * x; };
    // widthAt is linear in x and equals nutWidth at the nut, so a narrowing taper may reach zero
    // before the board's end. For example, 43 mm at the nut and 5 mm at a last fret 100 mm out,
    // with a 20 mm margin, give 43 − 0.38 × 120 = −2.6 mm, which is refused below.
    const double endOfBoard = widthAt(g.boardLength);
    if (!(endOfBoard > 0)) {
        throw ETemplateError("The board narrows to nothing before its end");
    }
    if (endOfBoard > MaxTemplateExtent) {
        // The widths are within bounds: the taper carried on past the last
        // fret makes the board too wide, most often where the last fret lies
        // very near the nut.
        throw ETemplateError("The board would be wider than " + shortestText(MaxTemplateExtent) +
                             " mm at its end: it widens from " + shortestText(settings.nutWidth) +
                             " mm at the nut to " + shortestText(settings.endWidth) +
                             " mm at the last fret, " + fixedTextApart(last, 0, 3) +
                             " mm from the nut, and goes on so for the " +
                             shortestText(settings.endMargin) + " mm beyond it");
    }
    // The nut and every fret line span the board symmetrically about y = 0, from −width/2 to
    // +width/2.
    g.nut = {{0, -settings.nutWidth / 2}, {0, settings.nutWidth / 2}};
    for (size_t i = 0; i < positions.size(); ++i) {
        FretMark fret;
        fret.fret = static_cast<int32_t>(i + 1);
        fret.position = positions[i];
        // The last fret's width is the setting itself, not a sum that rounds.
        fret.width = i + 1 == positions.size() ? settings.endWidth : widthAt(fret.position);
        fret.line = {{fret.position, -fret.width / 2}, {fret.position, fret.width / 2}};
        // A slot is a rectangle centred on the fret's position: slotWidth along the board, the
        // fret's full width across, with its corners in order around it. With slotWidth 0 the
        // optional stays empty, and the fret is drawn as its line.
        if (settings.slotWidth > 0) {
            const double a = fret.position - settings.slotWidth / 2;
            const double b = fret.position + settings.slotWidth / 2;
            const double h = fret.width / 2;
            fret.slot = std::array<Point, 4>{Point{a, -h}, Point{b, -h}, Point{b, h}, Point{a, h}};
        }
        // The label texts are fixed here, so every writer prints the same digits; positionText
        // follows the unit's label decimals.
        fret.numberText = IntToStr(fret.fret);
        fret.positionText = labelLength(fret.position, settings.units);
        g.frets.push_back(std::move(fret));
    }
    // Label places need the finished frets in order from the nut, and M for the room kept free for
    // the saddle's label.
    placeLabels(g.frets, M);
    // The outline runs from one nut corner along an edge to the board's end, across it, and back
    // along the other edge. Its end uses endOfBoard, not endWidth, because the taper continues
    // through the margin.
    g.outline = {Point{0, -settings.nutWidth / 2}, Point{g.boardLength, -endOfBoard / 2},
                 Point{g.boardLength, endOfBoard / 2}, Point{0, settings.nutWidth / 2}};
    // The centre line and the saddle are placed at M even where M lies beyond the board's end.
    g.centre = {{0, 0}, {M, 0}};
    g.saddle = {{M, -settings.endWidth / 2}, {M, settings.endWidth / 2}};
    g.titleLines = titleLines(g);
    return g;
}

// fixedDecimalsText does the rounding; this only strips the sign from an all-zero result. So
// −0.001 at 2 decimals becomes 0.00, while −0.01 keeps its sign because a 1 remains.
std::string fixedText(double value, int decimals) {
    std::string text = fixedDecimalsText(value, decimals);
    // A value that rounds to zero is "0.00", never "-0.00".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

std::string fixedTextApart(double value, double bound, int decimals) {
    // Rounding keeps the order: once the two texts differ, the value's lies
    // on its own side of the bound's.
    for (int d = decimals; d <= 20; ++d) {
        const std::string text = fixedText(value, d);
        if (value == bound || text != fixedText(bound, d)) {
            return text;
        }
    }
    return shortestText(value);
}

std::string lengthText(double millimetres, LengthUnit units, int millimetreDecimals,
                       int inchDecimals) {
    // Any unit other than millimetres takes inchDecimals. The value is divided by the unit's
    // millimetre factor before rounding.
    return fixedText(millimetres / unitOf(units).millimetres,
                     units == LengthUnit::Millimetres ? millimetreDecimals : inchDecimals);
}

// The label and file forms differ only in which decimals count they take from the unit.
std::string labelLength(double millimetres, LengthUnit units) {
    const Unit& unit = unitOf(units);
    return fixedText(millimetres / unit.millimetres, unit.labelDecimals);
}

std::string fileLength(double millimetres, LengthUnit units) {
    const Unit& unit = unitOf(units);
    return fixedText(millimetres / unit.millimetres, unit.fileDecimals);
}

std::vector<PositionRow> positionRows(const TemplateGeometry& geometry) {
    std::vector<PositionRow> rows;
    double previous = 0;
    for (const FretMark& fret : geometry.frets) {
        rows.push_back({fret.fret, fret.position, fret.position - previous,
                        static_cast<double>(geometry.scaleLength) - fret.position});
        previous = fret.position;
    }
    return rows;
}

// A linear search by exact name; an unknown name gives nothing rather than a default.
std::optional<PaperSize> paperFromName(std::string_view name) {
    for (const Paper& entry : Papers) {
        if (entry.name == name) {
            return entry.paper;
        }
    }
    return std::nullopt;
}

// paperOf and unitOf look the enum up in the same tables that the name searches walk.
std::string_view paperName(PaperSize paper) {
    return paperOf(paper).name;
}

std::optional<LengthUnit> unitsFromName(std::string_view name) {
    for (const Unit& entry : Units) {
        if (entry.name == name) {
            return entry.units;
        }
    }
    return std::nullopt;
}

std::string_view unitsName(LengthUnit units) {
    return unitOf(units).name;
}

}  // namespace grifograf
