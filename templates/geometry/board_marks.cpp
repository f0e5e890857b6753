// The board as it is built, drawn over the theoretical board: the saddle's
// and the nut's compensation, a zero fret with its string guide, a string
// that starts at a fret. Every mark is placed from the finished lines of the
// strings and the frets; no fret moves.

#include "board_marks.h"

#include <algorithm>
#include <cmath>

#include "decimal_text.h"
#include "number_text.h"

namespace grifograf {

namespace {

// The point where the line through `a` meets the line through `b`.
Point meeting(const Line& a, const Line& b) {
    // Solves a.from + t·r = b.from + u·s for t using cross products. Parallel lines make the
    // divisor zero, so the result is then not finite.
    const double rx = a.to.x - a.from.x, ry = a.to.y - a.from.y;
    const double sx = b.to.x - b.from.x, sy = b.to.y - b.from.y;
    const double t =
        ((b.from.x - a.from.x) * sy - (b.from.y - a.from.y) * sx) / (rx * sy - ry * sx);
    return {a.from.x + t * rx, a.from.y + t * ry};
}

// The point of `string`'s line `along` mm further along the centre line's
// direction than `from`, a point of that line.
Point alongString(const Line& string, const Point& from, double along) {
    // The step is measured along x, not along the string, so y moves by the string's slope: with a
    // slope of 0.01 and `along` = 2, y grows by 0.02.
    const double slope = (string.to.y - string.from.y) / (string.to.x - string.from.x);
    return {from.x + along, from.y + along * slope};
}

// A tick through `at`, square to `string`, from its treble side to its bass side.
Line tickAcross(const Line& string, const Point& at) {
    const double dx = string.to.x - string.from.x;
    const double dy = string.to.y - string.from.y;
    // (dy, −dx)·half is square to the string and StringTickLength/2 long. For a string running
    // towards +x the first end lies at lower y, the treble side.
    const double half = StringTickLength / 2 / std::hypot(dx, dy);
    return {{at.x + dy * half, at.y - dx * half}, {at.x - dy * half, at.y + dx * half}};
}

// The line through two marks, one on each side of the centre line, running
// across at least `width` (y from -width/2 to +width/2).
Line lineThrough(const Point& treble, const Point& bass, double width) {
    // The line through the two marks, solved for x at a given y; the marks must lie at different
    // y.
    const auto xAt = [&](double y) {
        return treble.x + (bass.x - treble.x) * (y - treble.y) / (bass.y - treble.y);
    };
    // Either end reaches the board's half width or the mark, whichever lies further out. Width 56
    // with marks at y −25 and 26 gives y from −28 to 28.
    const double from = std::min(-width / 2, treble.y);
    const double to = std::max(width / 2, bass.y);
    return {{xAt(from), from}, {xAt(to), to}};
}

// Each string's value of a list that gives one for every string or one for all.
double valueFor(const std::vector<double>& values, size_t string) {
    // A list of one value serves every string; longer lists have been checked by refuseListLength
    // to hold one per string.
    return values.size() == 1 ? values.front() : values[string];
}

std::string stringName(size_t index) {
    // Strings are named from 1, so index 0 is "string 1".
    return "string " + IntToStr(static_cast<int32_t>(index + 1));
}

void refuseListLength(const std::vector<double>& values, size_t strings, const char* what) {
    // Only a list of two or more values whose count differs from the strings' is refused; empty
    // lists never reach here.
    if (values.size() > 1 && values.size() != strings) {
        throw ETemplateError(std::string(what) + " give " +
                             IntToStr(static_cast<int32_t>(values.size())) + " values for " +
                             IntToStr(static_cast<int32_t>(strings)) +
                             " strings: give one for each string, or one for all");
    }
}

std::array<Point, 4> slotAround(const Line& line, double slotWidth) {
    // The slant is dx/dy of the fret, so the fret must not run along the board. Each side is
    // shifted along x by half the slot width times sqrt(1 + slant²), giving corners treble-before,
    // treble-after, bass-after, bass-before.
    const double slant = (line.to.x - line.from.x) / (line.to.y - line.from.y);
    const double shift = slotWidth / 2 * std::sqrt(1 + slant * slant);
    const Point t = line.from;
    const Point b = line.to;
    return {Point{t.x - shift, t.y}, Point{t.x + shift, t.y}, Point{b.x + shift, b.y},
            Point{b.x - shift, b.y}};
}

void addShortString(TemplateGeometry& g) {
    const auto& wanted = g.settings.shortString;
    if (!wanted) {
        return;
    }
    const auto strings = static_cast<int32_t>(g.strings.size());
    const auto frets = static_cast<int32_t>(g.frets.size());
    // Only string 1 or the last string can be short; the setting counts strings and frets from 1.
    if (wanted->string != 1 && wanted->string != strings) {
        throw ETemplateError("A string that starts at a fret must be an outer one, 1 or " +
                             IntToStr(strings) + ", not " + IntToStr(wanted->string));
    }
    if (wanted->fret < 1 || wanted->fret > frets) {
        throw ETemplateError("A string can start at fret 1 to " + IntToStr(frets) +
                             ", the last fret, not at " + IntToStr(wanted->fret));
    }
    const bool treble = wanted->string == 1;
    Line& string = g.strings[static_cast<size_t>(wanted->string - 1)];
    // The neighbour is string 2 for a treble short string and the next-to-last string for a bass
    // one: the shortened frets end on it.
    const Line& beside = g.strings[static_cast<size_t>(treble ? 1 : strings - 2)];
    // The peg sits where the chosen fret's line crosses the string, and the string is then cut to
    // start there, so later nut marks start from the peg.
    const Point peg = meeting(g.frets[static_cast<size_t>(wanted->fret - 1)].line, string);
    g.peg = TemplateGeometry::PegMark{wanted->string, wanted->fret, peg};
    string.from = peg;
    // The frets below the peg stop where they meet the string beside it.
    const auto shorten = [&](FretMark& fret) {
        (treble ? fret.cut.from : fret.cut.to) = meeting(fret.line, beside);
        fret.stringsCrossed = strings - 1;
        if (fret.slot) {
            fret.slot = slotAround(fret.cut, g.settings.slotWidth);
        }
    };
    // The zero fret lies on the nut, below the peg, so it is shortened too. It exists here only
    // because addZeroFret ran first.
    if (g.zeroFret) {
        shorten(*g.zeroFret);
    }
    // Frets 1 to fret − 1 are shortened; the peg's own fret keeps its full cut. With 6 strings and
    // a peg at 6@3, frets 1 and 2 stop at string 5.
    for (int32_t n = 1; n < wanted->fret; ++n) {
        shorten(g.frets[static_cast<size_t>(n - 1)]);
    }
}

void addSaddleMarks(TemplateGeometry& g) {
    const std::vector<double>& setbacks = g.settings.saddleSetbacks;
    if (setbacks.empty()) {
        return;
    }
    refuseListLength(setbacks, g.strings.size(), "The saddle setbacks");
    const Line& lastFret = g.frets.back().line;
    for (size_t s = 0; s < g.strings.size(); ++s) {
        const Line& string = g.strings[s];
        const double setback = valueFor(setbacks, s);
        // Setbacks are measured from each string's saddle end along x. The negated test also
        // refuses a NaN setback, and a negative one passes while the point stays beyond the last
        // fret.
        const Point at = alongString(string, string.to, setback);
        if (!(at.x > meeting(lastFret, string).x)) {
            throw ETemplateError("The saddle setback of " + stringName(s) + ", " +
                                 shortestText(setback) + " mm, puts its saddle point before fret " +
                                 IntToStr(g.frets.back().fret));
        }
        g.saddleMarks.push_back({static_cast<int32_t>(s + 1), setback, at, tickAcross(string, at)});
    }
    // The compensated saddle runs through the first and last strings' marks, at least as wide as
    // the end width.
    g.compensatedSaddle =
        lineThrough(g.saddleMarks.front().at, g.saddleMarks.back().at, g.settings.endWidth);
}

void addNutMarks(TemplateGeometry& g) {
    const std::vector<double>& offsets = g.settings.nutOffsets;
    if (offsets.empty()) {
        return;
    }
    refuseListLength(offsets, g.strings.size(), "The nut offsets");
    for (size_t s = 0; s < g.strings.size(); ++s) {
        const Line& string = g.strings[s];
        const double offset = valueFor(offsets, s);
        // A short string's nut is its peg; the first fret beyond it is the next.
        const bool startsAtPeg = g.peg && static_cast<size_t>(g.peg->string - 1) == s;
        // A short string's first fret beyond its nut is the one after the peg. A peg on the last
        // fret leaves the saddle line as the limit instead.
        const int32_t next = startsAtPeg ? g.peg->fret + 1 : 1;
        const Line& ahead = next <= static_cast<int32_t>(g.frets.size())
                                ? g.frets[static_cast<size_t>(next - 1)].line
                                : g.saddle;
        // Offsets run from where each string starts, its nut end or its peg.
        const Point at = alongString(string, string.from, offset);
        // The point must lie before that next fret's crossing with the string; NaN fails too.
        if (!(at.x < meeting(ahead, string).x)) {
            throw ETemplateError("The nut offset of " + stringName(s) + ", " +
                                 shortestText(offset) + " mm, reaches " +
                                 (next <= static_cast<int32_t>(g.frets.size())
                                      ? "fret " + IntToStr(next)
                                      : std::string("the saddle")));
        }
        g.nutMarks.push_back({static_cast<int32_t>(s + 1), offset, at, tickAcross(string, at)});
    }
    // The nut line runs through the outer two strings that start at the nut.
    const size_t first = g.peg && g.peg->string == 1 ? 1 : 0;
    const size_t last = g.strings.size() - (g.peg && g.peg->string != 1 ? 2 : 1);
    g.compensatedNut = lineThrough(g.nutMarks[first].at, g.nutMarks[last].at, g.settings.nutWidth);
}

// The zero fret takes the nut's line, width and crossed strings and is labelled 0.
void addZeroFret(TemplateGeometry& g) {
    if (!g.settings.zeroFret) {
        return;
    }
    FretMark zero;
    zero.fret = 0;
    zero.line = g.nut;
    zero.cut = g.nut;
    zero.width = g.nut.to.y - g.nut.from.y;
    zero.stringsCrossed = static_cast<int32_t>(g.strings.size());
    if (g.settings.slotWidth > 0) {
        // It gets a slot only when slots are drawn, shaped like any other fret's.
        zero.slot = slotAround(g.nut, g.settings.slotWidth);
    }
    zero.numberText = "0";
    zero.positionText = labelLength(0, g.settings.units);
    g.zeroFret = std::move(zero);
    // The setting is the guide's distance behind the zero fret; the guide is the nut shifted that
    // far towards lower x.
    const double behind = *g.settings.zeroFret;
    g.stringGuide = Line{{g.nut.from.x - behind, g.nut.from.y}, {g.nut.to.x - behind, g.nut.to.y}};
}

// A length in the title block's unit, without the unit's name.
std::string titleNumber(double millimetres, LengthUnit units) {
    const Unit& unit = unitOf(units);
    // Units other than millimetres are rounded to their label decimals; millimetres keep their
    // shortest exact text.
    if (unit.millimetres != 1.0) {
        return fixedText(millimetres / unit.millimetres, unit.labelDecimals);
    }
    return shortestText(millimetres);
}

std::string listLine(const std::string& what, const std::vector<double>& values, size_t strings,
                     LengthUnit units) {
    const std::string unit = " " + std::string(unitOf(units).shortName);
    // One value is shown once, followed by a phrase saying it holds for each string.
    if (values.size() == 1) {
        return what + ": " + titleNumber(values.front(), units) + unit + " у каждой струны";
    }
    // Several values are joined by " / " after a range of string numbers, with the unit's short
    // name once at the end.
    std::string line = what + " (струны 1-" + IntToStr(static_cast<int32_t>(strings)) + "): ";
    for (size_t s = 0; s < values.size(); ++s) {
        line += (s == 0 ? "" : " / ") + titleNumber(values[s], units);
    }
    return line + unit;
}

}  // namespace

void addBoardMarks(TemplateGeometry& g) {
    // Every fret first gets its full line as its cut, crossing all strings, so the shortening
    // below always starts from whole frets.
    for (FretMark& fret : g.frets) {
        fret.cut = fret.line;
        fret.stringsCrossed = static_cast<int32_t>(g.strings.size());
    }
    // The saddle's marks lie on the strings as they run to the saddle; the
    // nut's on each string from where it starts.
    addZeroFret(g);
    // The order matters. The zero fret must exist before the short string shortens it. The nut
    // marks read the peg and the cut string's start. The saddle marks use only the strings' saddle
    // ends, which no step before them moves.
    addShortString(g);
    addSaddleMarks(g);
    addNutMarks(g);
}

std::vector<std::string> boardMarkTitleLines(const TemplateGeometry& g) {
    const TemplateSettings& s = g.settings;
    const size_t strings = g.strings.size();
    std::vector<std::string> lines;
    // A line is added only for each mark that is set, in the order saddle, nut, zero fret, peg.
    if (!s.saddleSetbacks.empty()) {
        lines.push_back(listLine("Вынос седла за мензуру", s.saddleSetbacks, strings, s.units));
    }
    if (!s.nutOffsets.empty()) {
        lines.push_back(listLine("Сдвиг порожка к седлу", s.nutOffsets, strings, s.units));
    }
    if (s.zeroFret) {
        lines.push_back("Нулевой лад; направляющая струн за ним на " +
                        titleNumber(*s.zeroFret, s.units) + " " +
                        std::string(unitOf(s.units).shortName));
    }
    if (g.peg) {
        // The same neighbour addShortString picks: string 2, or the next-to-last string.
        const int32_t beside = g.peg->string == 1 ? 2 : static_cast<int32_t>(strings) - 1;
        lines.push_back(IntToStr(g.peg->string) + "-я струна начинается у " +
                        IntToStr(g.peg->fret) + "-го лада; лады до него доходят до " +
                        IntToStr(beside) + "-й струны");
    }
    return lines;
}

void forEachMarkPoint(const TemplateGeometry& g, const std::function<void(const Point&)>& take) {
    const auto takeLine = [&](const Line& line) {
        take(line.from);
        take(line.to);
    };
    // Each tick contributes both of its ends.
    for (const auto* marks : {&g.saddleMarks, &g.nutMarks}) {
        for (const StringMark& mark : *marks) {
            takeLine(mark.tick);
        }
    }
    // These lines are optional and exist only when their marks were added.
    for (const auto* line : {&g.compensatedSaddle, &g.compensatedNut, &g.stringGuide}) {
        if (*line) {
            takeLine(**line);
        }
    }
    if (g.zeroFret && g.zeroFret->slot) {
        for (const Point& corner : *g.zeroFret->slot) {
            take(corner);
        }
    }
    if (g.peg) {
        // Two opposite corners of the square around the peg's circle are enough for the extent.
        for (const double side : {-1.0, 1.0}) {
            take({g.peg->at.x + side * PegMarkRadius, g.peg->at.y + side * PegMarkRadius});
        }
    }
}

std::vector<double> readLengthList(const std::string& text, const std::string& decimalSeparator) {
    std::vector<double> values;
    // Empty text means an empty list, which the marks treat as not set.
    if (text.empty()) {
        return values;
    }
    for (size_t start = 0;;) {
        // Values are separated by '/'; each piece is parsed with the given decimal separator. With
        // "," as the separator, "1,5/2" gives {1.5, 2}.
        const size_t slash = text.find('/', start);
        values.push_back(toDouble(
            StrToFloat(std::string_view(text).substr(
                           start, slash == std::string::npos ? std::string::npos : slash - start),
                       decimalSeparator)));
        if (slash == std::string::npos) {
            return values;
        }
        start = slash + 1;
    }
}

std::string lengthListText(const std::vector<double>& values, const std::string& decimalSeparator) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // Writes the values back joined by '/', each with the same separator, as readLengthList
        // reads them.
        text += (i == 0 ? "" : "/") + settingText(values[i], decimalSeparator);
    }
    return text;
}

std::optional<TemplateSettings::ShortString> readShortString(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // The form is S@F, such as "6@3" for string 6 starting at fret 3. The range is checked later
    // by addShortString.
    const size_t at = text.find('@');
    if (at == std::string::npos) {
        throw EConvertError("'" + text + "' is not a string and a fret as S@F");
    }
    try {
        return TemplateSettings::ShortString{StrToInt(text.substr(0, at)),
                                             StrToInt(text.substr(at + 1))};
    } catch (const EConvertError&) {
        throw EConvertError("'" + text + "' is not a string and a fret as S@F");
    }
}

std::string shortStringText(const std::optional<TemplateSettings::ShortString>& shortString) {
    // An unset short string gives empty text, which readShortString reads back as unset.
    if (!shortString) {
        return {};
    }
    return IntToStr(shortString->string) + "@" + IntToStr(shortString->fret);
}

}  // namespace grifograf
