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
    const Unit& unit = unitOf(units);
    // Millimetres as given; another unit to its labels' decimals.
    if (unit.millimetres != 1.0) {
        return fixedText(static_cast<double>(millimetres) / unit.millimetres, unit.labelDecimals) +
               " " + std::string(unit.shortName);
    }
    return shortestText(millimetres) + " " + std::string(unit.shortName);
}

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
    if (g.fanned) {
        const std::string lastString = IntToStr(static_cast<int32_t>(g.strings.size())) + "-й";
        const int32_t square = s.perpendicularFret;
        lines.push_back("Веерные лады: мензура 1-й струны " + titleLength(g.trebleScale, s.units) +
                        ", " + lastString + " " + titleLength(g.scaleLength, s.units) +
                        "; перпендикулярен " +
                        (square == 0 ? std::string("порожек") : IntToStr(square) + "-й лад"));
        lines.push_back("Струн: " + IntToStr(static_cast<int32_t>(g.strings.size())) +
                        "; между крайними у порожка " + titleLength(g.nutStrings, s.units) +
                        ", у седла " + titleLength(g.saddleStrings, s.units));
    }
    lines.push_back(s.slotWidth > 0 ? "Прорези шириной " + titleLength(s.slotWidth, s.units)
                                    : std::string("Лады: осевые линии прорезей"));
    lines.push_back(g.fanned ? "Расстояния от порожка вдоль оси грифа, " +
                                   std::string(unitOf(s.units).inWords) + ": у 1-й струны и у " +
                                   IntToStr(static_cast<int32_t>(g.strings.size())) + "-й"
                             : "Расстояния от порожка, " + std::string(unitOf(s.units).inWords));
    return lines;
}

// Frets that crowd together (K well above 1, a short scale with many frets)
// keep only the labels that do not run into a neighbour's, on either side of
// the board: a fanned board's frets lie a little apart on each edge.
void placeLabels(TemplateGeometry& g) {
    double lastBeside[2] = {-INFINITY, -INFINITY};
    double lastStaggered[2] = {-INFINITY, -INFINITY};
    const double saddle[2] = {g.saddle.from.x, g.saddle.to.x};
    for (FretMark& fret : g.frets) {
        const double at[2] = {fret.line.from.x, fret.line.to.x};
        const auto roomAfter = [&](const double(&lastOne)[2]) {
            return at[0] - lastOne[0] >= LabelRoom && at[1] - lastOne[1] >= LabelRoom;
        };
        if (roomAfter(lastBeside) && saddle[0] - at[0] >= LabelRoom &&
            saddle[1] - at[1] >= LabelRoom) {
            fret.labelPlace = LabelPlace::Beside;
            std::copy(at, at + 2, lastBeside);
        } else if (roomAfter(lastStaggered)) {
            fret.labelPlace = LabelPlace::Staggered;
            std::copy(at, at + 2, lastStaggered);
        } else {
            fret.labelPlace = LabelPlace::LeftOut;
        }
    }
}

}  // namespace

CompletedCalculation completedCalculation(const FretCalcResult& result,
                                          const CalculationInputs& inputs,
                                          std::string_view decimalSeparator) {
    CompletedCalculation calculation;
    calculation.inputs = inputs;
    calculation.decimalSeparator = decimalSeparator;
    // The calculation leaves the string count to the drawing, which read it
    // before any calculation completes; a caller that draws nothing gets
    // the default for a count it cannot read.
    try {
        calculation.stringCount = readStringCount(inputs.stringCount);
    } catch (const EConvertError&) {
        calculation.stringCount = DefaultStrings;
    }
    calculation.scaleLength = result.ScaleLength;
    calculation.intervalCoef = result.IntervalCoef;
    const auto frets = static_cast<size_t>(std::clamp(result.FretCount, 0, MaxFrets));
    calculation.positions.assign(result.FretPositions.begin(),
                                 result.FretPositions.begin() + static_cast<ptrdiff_t>(frets));
    return calculation;
}

double TemplateGeometry::length() const {
    double longest = std::max({boardLength, saddle.from.x, saddle.to.x});
    for (const Line& string : strings) {
        longest = std::max(longest, string.to.x);
    }
    return longest;
}

double TemplateGeometry::halfWidth() const {
    double widest = std::max(settings.nutWidth, settings.endWidth);
    for (const Point& corner : outline) {
        widest = std::max(widest, 2 * std::fabs(corner.y));
    }
    for (const Line& string : strings) {
        widest = std::max({widest, 2 * std::fabs(string.from.y), 2 * std::fabs(string.to.y)});
    }
    return widest / 2;
}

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
    if (s.nutStrings && !(*s.nutStrings > 0)) {
        return "The strings' spread at the nut must be greater than 0 mm";
    }
    if (s.nutStrings && !(*s.nutStrings <= MaxTemplateExtent)) {
        return "The strings' spread at the nut" + atMost;
    }
    if (s.saddleStrings && !(*s.saddleStrings > 0)) {
        return "The strings' spread at the saddle must be greater than 0 mm";
    }
    if (s.saddleStrings && !(*s.saddleStrings <= MaxTemplateExtent)) {
        return "The strings' spread at the saddle" + atMost;
    }
    if (s.perpendicularFret < 0 || s.perpendicularFret > MaxFrets) {
        return "The perpendicular fret must be one of 0 (the nut) to " + IntToStr(MaxFrets) +
               ", not " + IntToStr(s.perpendicularFret);
    }
    return std::nullopt;
}

namespace {

// Fret 1..N's distances on one side of the board: refused where they cannot be
// drawn. Returns the narrowest spacing, the nut's to fret 1 included.
double checkedPositions(const std::vector<float>& positions, double scale,
                        const std::string& onSide) {
    double previous = 0;
    double narrowest = INFINITY;
    for (size_t i = 0; i < positions.size(); ++i) {
        const float position = positions[i];
        if (!std::isfinite(position)) {
            throw ETemplateError("The fret positions" + onSide + " are not finite numbers");
        }
        // Frets that crowd together far from the nut (K well above 1, many
        // frets) meet where single precision can no longer tell them apart.
        if (position == previous) {
            throw ETemplateError(i == 0 ? "Fret 1 falls on the nut" + onSide
                                        : "Frets " + IntToStr(static_cast<int32_t>(i)) + " and " +
                                              IntToStr(static_cast<int32_t>(i + 1)) +
                                              " fall on the same place" + onSide + ", " +
                                              fixedText(position, 3) + " mm from the nut");
        }
        if (position < previous) {
            throw ETemplateError("The frets" + onSide +
                                 " do not follow one another away from the nut");
        }
        narrowest = std::min(narrowest, position - previous);
        previous = position;
    }
    if (!std::isfinite(scale) || scale <= positions.back()) {
        throw ETemplateError("The scale length" + onSide + " must lie beyond the last fret");
    }
    return narrowest;
}

// The treble side's calculation: the same one run again with the treble
// scale's text.
CompletedCalculation trebleCalculation(const CompletedCalculation& bass,
                                       const std::string& trebleScale) {
    class NoTable final : public FretTableTarget {
        void setRowCount(int32_t) override {}
        void setCell(int32_t, int32_t, const std::string&) override {}
    } table;
    CalculationInputs inputs = bass.inputs;
    inputs.scaleLength = trebleScale;
    FretSpacing spacing{};
    try {
        return completedCalculation(CalcFretTable(inputs, bass.decimalSeparator, table, spacing),
                                    inputs, bass.decimalSeparator);
    } catch (const EOutOfResources&) {
        throw;  // the machine's failure, not the text's
    } catch (const Exception& e) {
        throw ETemplateError("The treble scale length: " + e.message());
    }
}

constexpr const char* NarrowsToNothing = "The board narrows to nothing before its end";

// The strings' spread at the nut, its default filled in.
double nutStringSpread(const TemplateSettings& settings) {
    if (settings.nutStrings) {
        return *settings.nutStrings;
    }
    return std::max(settings.nutWidth - NutStringsInset, settings.nutWidth / 2);
}

// The strings' spread at the saddle; unset, DefaultSaddleStrings where the
// board takes it, else as wide as keeps the outer strings as far inside its
// edges where it ends as at the nut (on a square board of M's frets).
double saddleStringSpread(const TemplateSettings& settings, double nutStrings, double M,
                          double lastFret) {
    if (settings.saddleStrings) {
        return *settings.saddleStrings;
    }
    const double end = lastFret + settings.endMargin;
    const double endWidth =
        settings.nutWidth + (settings.endWidth - settings.nutWidth) / lastFret * end;
    if (!(endWidth > 0)) {
        throw ETemplateError(NarrowsToNothing);
    }
    const auto spreadAtEnd = [&](double saddle) {
        return nutStrings + (saddle - nutStrings) * end / M;
    };
    if (spreadAtEnd(DefaultSaddleStrings) <= endWidth) {
        return DefaultSaddleStrings;
    }
    const double inset = std::max(settings.nutWidth - nutStrings, 0.0);
    const double widest = nutStrings + (endWidth - inset - nutStrings) * M / end;
    // No spread keeps the strings so far inside (strings wider than the nut,
    // a board that narrows): the strings will be refused for leaving it.
    if (!(widest > 0)) {
        return DefaultSaddleStrings;
    }
    // To 0.01 mm, never wider than that.
    return std::min(DefaultSaddleStrings, std::floor(widest * 100) / 100);
}

// A straight line across the board by its crossing of the centre line and its
// slant (dx/dy): 0 for a line square to the centre line.
struct Crossing {
    double x = 0;
    double slant = 0;
};

Crossing crossingThrough(Point treble, Point bass) {
    const double slant = (bass.x - treble.x) / (bass.y - treble.y);
    return {treble.x - slant * treble.y, slant};
}

// Slanted slots are wider along the board than square to their fret, and on
// a fanned board the frets lie closer together at one edge than along the
// strings: neighbouring slots (the nut counting as one, as the spacing from
// it does) are compared where they meet, at both edges. A slot's sides are
// its fret's line moved half the slot's width square to it, so along the
// board by `half * sqrt(1 + slant^2)`; two straight sides that do not cross
// at either edge do not cross between them.
void refuseOverlappingSlots(const TemplateGeometry& g, const std::vector<Crossing>& lines,
                            double slotWidth) {
    const auto alongBoard = [slotWidth](const Crossing& line) {
        return slotWidth / 2 * std::sqrt(1 + line.slant * line.slant);
    };
    for (size_t n = 1; n < lines.size(); ++n) {
        const Line& before = n == 1 ? g.nut : g.frets[n - 2].line;
        const Line& after = g.frets[n - 1].line;
        // Where both slots still run: the narrower of the two ends on each edge.
        const struct {
            double y;
            const char* edge;
        } edges[] = {{std::max(before.from.y, after.from.y), "treble"},
                     {std::min(before.to.y, after.to.y), "bass"}};
        for (const auto& [y, edge] : edges) {
            const double farSide =
                lines[n - 1].x + lines[n - 1].slant * y + alongBoard(lines[n - 1]);
            const double nearSide = lines[n].x + lines[n].slant * y - alongBoard(lines[n]);
            if (farSide > nearSide) {
                const std::string by = fixedTextApart(farSide - nearSide, 0, 3) + " mm";
                throw ETemplateError(
                    (n == 1
                         ? "The slot of fret 1 would lie " + by + " too close to the nut"
                         : "The slots of frets " + IntToStr(static_cast<int32_t>(n - 1)) + " and " +
                               IntToStr(static_cast<int32_t>(n)) + " would overlap by " + by) +
                    " at the board's " + edge + " edge: the slot width " + shortestText(slotWidth) +
                    " mm is too wide there");
            }
        }
    }
}

}  // namespace

TemplateGeometry buildTemplate(const CompletedCalculation& calculation,
                               const TemplateSettings& settings) {
    if (const auto problem = templateSettingsProblem(settings)) {
        throw ETemplateError(*problem);
    }
    const std::vector<float>& positions = calculation.positions;
    if (positions.empty()) {
        throw ETemplateError("There is no fret to draw");
    }
    const auto fretCount = static_cast<int32_t>(positions.size());
    const double M = calculation.scaleLength;
    double narrowest = checkedPositions(positions, M, "");
    if (settings.perpendicularFret > fretCount) {
        throw ETemplateError("The perpendicular fret must be one of 0 (the nut) to " +
                             IntToStr(fretCount) + ", the last fret, not " +
                             IntToStr(settings.perpendicularFret));
    }
    const CompletedCalculation treble = settings.trebleScale.empty()
                                            ? calculation
                                            : trebleCalculation(calculation, settings.trebleScale);
    const double trebleM = treble.scaleLength;
    if (!(trebleM > 0)) {
        throw ETemplateError("The treble scale length must be greater than 0 mm");
    }
    if (treble.positions.size() != positions.size()) {
        throw ETemplateError("The treble side has another number of frets");
    }
    narrowest =
        std::min(narrowest, checkedPositions(treble.positions, trebleM, " on the treble side"));
    const double last = positions.back();
    const std::string longerThan =
        "The template would be longer than " + shortestText(MaxTemplateExtent) + " mm";
    if (M > MaxTemplateExtent || last + settings.endMargin > MaxTemplateExtent ||
        trebleM > MaxTemplateExtent ||
        treble.positions.back() + settings.endMargin > MaxTemplateExtent) {
        throw ETemplateError(longerThan);
    }
    if (settings.slotWidth > narrowest) {
        throw ETemplateError("The slot width " + shortestText(settings.slotWidth) +
                             " mm is wider than the narrowest fret spacing, " +
                             fixedTextApart(narrowest, settings.slotWidth, 3) + " mm");
    }

    TemplateGeometry g;
    g.settings = settings;
    g.scaleLength = calculation.scaleLength;
    g.trebleScale = treble.scaleLength;
    g.intervalCoef = calculation.intervalCoef;
    g.fanned = g.trebleScale != g.scaleLength;
    g.nutStrings = nutStringSpread(settings);
    g.saddleStrings = saddleStringSpread(settings, g.nutStrings, M, last);
    const int32_t strings = std::clamp(calculation.stringCount, MinStrings, MaxStrings);

    // Each side's distance d from its string's nut end (fret n's, the nut's
    // 0, the saddle's the full scale) as a point on that side's outer string.
    // The perpendicular fret's distances meet at one x on both sides: the
    // differences of two single-precision values are exact, so that x is
    // exact on both, and a square board keeps every position as it is.
    const int32_t square = settings.perpendicularFret;
    const auto distance = [](const std::vector<float>& sums, double scale, int32_t n) {
        return n == 0                                   ? 0.0
               : n <= static_cast<int32_t>(sums.size()) ? sums[static_cast<size_t>(n - 1)]
                                                        : scale;
    };
    const double anchor = distance(positions, M, square);
    const double trebleAnchor = distance(treble.positions, trebleM, square);
    const double sn = g.nutStrings;
    const double ss = g.saddleStrings;
    const auto treblePoint = [&](double d) {
        return Point{anchor + (d - trebleAnchor), -(sn + (ss - sn) * d / trebleM) / 2};
    };
    // The bass side's x is its distance itself: anchor + (d - anchor) == d.
    const auto bassPoint = [&](double d) { return Point{d, (sn + (ss - sn) * d / M) / 2}; };
    const auto crossing = [&](int32_t n) {
        return crossingThrough(treblePoint(distance(treble.positions, trebleM, n)),
                               bassPoint(distance(positions, M, n)));
    };

    // The board's edges taper linearly from the nut width where the nut
    // crosses the centre line to the end width where the last fret does,
    // each width square to the centre line, and go on so to the board's end.
    const Crossing nutLine = crossing(0);
    const Crossing lastLine = crossing(fretCount);
    const double taper = (settings.endWidth - settings.nutWidth) / (lastLine.x - nutLine.x);
    const auto halfWidthAt = [&](double x) {
        return (settings.nutWidth + taper * (x - nutLine.x)) / 2;
    };
    // Where a line meets the treble (side -1) or the bass (+1) edge; `half`,
    // the board's half width where it crosses the centre line.
    const auto onEdge = [&](const Crossing& line, double half, double side) {
        const double y = side * half / (1 - side * line.slant * taper / 2);
        return Point{line.x + line.slant * y, y};
    };
    const auto acrossBoard = [&](const Crossing& line, double half) {
        return Line{onEdge(line, half, -1), onEdge(line, half, 1)};
    };
    if (!(1 - std::fabs(lastLine.slant * taper) / 2 > 0) ||
        !(1 - std::fabs(nutLine.slant * taper) / 2 > 0)) {
        throw ETemplateError("The frets slant too far to meet the board's edges");
    }

    g.nut = acrossBoard(nutLine, settings.nutWidth / 2);
    // Each line across the board, the nut's first: where the slots meet.
    std::vector<Crossing> lines{nutLine};
    for (int32_t n = 1; n <= fretCount; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        FretMark fret;
        fret.fret = n;
        fret.position = positions[i];
        fret.treblePosition = treble.positions[i];
        const Crossing line = crossing(n);
        lines.push_back(line);
        // The last fret's width is the setting itself, not a sum that rounds.
        fret.line = acrossBoard(line, n == fretCount ? settings.endWidth / 2 : halfWidthAt(line.x));
        fret.width = fret.line.to.y - fret.line.from.y;
        if (settings.slotWidth > 0) {
            // Half the slot's width square to the fret, along the board.
            const double shift = settings.slotWidth / 2 * std::sqrt(1 + line.slant * line.slant);
            const Point t = fret.line.from;
            const Point b = fret.line.to;
            fret.slot = std::array<Point, 4>{Point{t.x - shift, t.y}, Point{t.x + shift, t.y},
                                             Point{b.x + shift, b.y}, Point{b.x - shift, b.y}};
        }
        fret.numberText = IntToStr(fret.fret);
        fret.positionText = labelLength(fret.position, settings.units);
        fret.trebleSideText = fret.numberText;
        if (g.fanned) {
            fret.treblePositionText = labelLength(fret.treblePosition, settings.units);
            fret.trebleSideText += ": " + fret.treblePositionText;
        }
        g.frets.push_back(std::move(fret));
    }
    // Each edge ends the end margin past the last fret's end on it.
    const auto boardEnd = [&](const Point& lastEnd, double side) {
        const double x = lastEnd.x + settings.endMargin;
        return Point{x, side * halfWidthAt(x)};
    };
    const Point trebleEnd = boardEnd(g.frets.back().line.from, -1);
    const Point bassEnd = boardEnd(g.frets.back().line.to, 1);
    g.boardLength = std::max(trebleEnd.x, bassEnd.x);
    const double endOfBoard = std::min(-trebleEnd.y, bassEnd.y) * 2;
    if (!(endOfBoard > 0)) {
        throw ETemplateError(NarrowsToNothing);
    }
    if (std::max(-trebleEnd.y, bassEnd.y) * 2 > MaxTemplateExtent) {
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
    g.outline = {g.nut.from, trebleEnd, bassEnd, g.nut.to};
    const Crossing saddleLine = crossing(fretCount + 1);
    g.saddle = {{saddleLine.x - saddleLine.slant * settings.endWidth / 2, -settings.endWidth / 2},
                {saddleLine.x + saddleLine.slant * settings.endWidth / 2, settings.endWidth / 2}};
    g.centre = {{nutLine.x, 0}, {saddleLine.x, 0}};
    // Each fret after the one before on both edges, fret 1 after the nut.
    for (size_t i = 0; i < g.frets.size(); ++i) {
        const Line& before = i == 0 ? g.nut : g.frets[i - 1].line;
        if (!(g.frets[i].line.from.x > before.from.x) || !(g.frets[i].line.to.x > before.to.x)) {
            if (i == 0) {
                throw ETemplateError(
                    "Fret 1 would cross the nut at the board's edge: the two scales lie too far "
                    "apart");
            }
            throw ETemplateError(
                "Frets " + IntToStr(g.frets[i - 1].fret) + " and " + IntToStr(g.frets[i].fret) +
                " would cross at the board's edge: the two scales lie too far apart");
        }
    }
    // The strings, the outer two through the points the frets were laid
    // through, the others evenly between them.
    const Point firstNut = treblePoint(0);
    const Point lastNut = bassPoint(0);
    const Point firstSaddle = treblePoint(trebleM);
    const Point lastSaddle = bassPoint(M);
    const auto stringEnd = [&](const Crossing& line, double spread, int32_t s) {
        const double y = -spread / 2 + spread * s / (strings - 1);
        return Point{line.x + line.slant * y, y};
    };
    for (int32_t s = 0; s < strings; ++s) {
        g.strings.push_back(s == 0 ? Line{firstNut, firstSaddle}
                            : s == strings - 1
                                ? Line{lastNut, lastSaddle}
                                : Line{stringEnd(nutLine, sn, s), stringEnd(saddleLine, ss, s)});
    }
    // An outer string leaves the board where it lies outside an edge at the
    // nut or where the board ends: both are straight.
    const auto outside = [&](const Line& string, const Point& end, double side) {
        const double along = (end.x - string.from.x) / (string.to.x - string.from.x);
        const double y = string.from.y + (string.to.y - string.from.y) * along;
        return side * string.from.y > halfWidthAt(string.from.x) || side * y > side * end.y;
    };
    if (outside(g.strings.front(), trebleEnd, -1) || outside(g.strings.back(), bassEnd, 1)) {
        throw ETemplateError("The strings would leave the board: their spread is " +
                             shortestText(sn) + " mm at the nut and " + shortestText(ss) +
                             " mm at the saddle; narrow it or widen the board");
    }

    if (settings.slotWidth > 0) {
        refuseOverlappingSlots(g, lines, settings.slotWidth);
    }

    // The whole drawing from x = 0 on.
    double nearest = std::min({g.nut.from.x, g.nut.to.x, g.saddle.from.x, g.saddle.to.x});
    for (const Line& string : g.strings) {
        nearest = std::min(nearest, string.from.x);
    }
    if (nearest != 0) {
        const auto move = [nearest](Point& p) { p.x -= nearest; };
        const auto moveLine = [&](Line& l) {
            move(l.from);
            move(l.to);
        };
        moveLine(g.nut);
        moveLine(g.saddle);
        moveLine(g.centre);
        for (Line& string : g.strings) {
            moveLine(string);
        }
        for (Point& corner : g.outline) {
            move(corner);
        }
        for (FretMark& fret : g.frets) {
            moveLine(fret.line);
            if (fret.slot) {
                for (Point& corner : *fret.slot) {
                    move(corner);
                }
            }
        }
        g.boardLength -= nearest;
    }
    if (!(g.length() <= MaxTemplateExtent)) {
        throw ETemplateError(longerThan);
    }
    placeLabels(g);
    g.titleLines = titleLines(g);
    return g;
}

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
    double treblePrevious = 0;
    for (const FretMark& fret : geometry.frets) {
        rows.push_back({fret.fret, fret.position, fret.position - previous,
                        static_cast<double>(geometry.scaleLength) - fret.position,
                        fret.treblePosition, fret.treblePosition - treblePrevious,
                        static_cast<double>(geometry.trebleScale) - fret.treblePosition});
        previous = fret.position;
        treblePrevious = fret.treblePosition;
    }
    return rows;
}

std::optional<PaperSize> paperFromName(std::string_view name) {
    return fromName<&Paper::paper>(Papers, name);
}

std::string_view paperName(PaperSize paper) {
    return paperOf(paper).name;
}

std::optional<LengthUnit> unitsFromName(std::string_view name) {
    return fromName<&Unit::units>(Units, name);
}

std::string_view unitsName(LengthUnit units) {
    return unitOf(units).name;
}

}  // namespace grifograf
