#pragma once
// The full-size template: one drawing in millimetres that every template file
// (PDF, SVG, DXF, CSV) walks, built from a completed calculation alone.
//
//   a completed calculation (M, K, the N positions it summed, the texts it read)
//     ──completedCalculation──► CompletedCalculation, taken as it stands
//   + TemplateSettings (widths, end margin, slot width, strings, treble scale,
//     perpendicular fret, paper, units)
//     ──buildTemplate──► TemplateGeometry: nut, frets, outline, centre, saddle,
//                        strings, labels and the title block
//
// Coordinates: x runs along the board from the nut towards the saddle, y
// across it with the centre line on y = 0; the treble side (the first string)
// is y < 0, the bass side (the last string) y > 0. A writer that draws the
// board running down the page maps x to its vertical axis.
//
// A square board has the nut on x = 0, fret n on x = its distance from the
// nut and the saddle on x = M. A fanned board has a scale of its own on the
// treble side: that side's distances come from the same calculation run again
// with the treble scale's text (the same K and N), each side's measured along
// the centre line's direction from its own string's nut end. Fret n is the
// straight line through those two points, extended to the board's edges; the
// perpendicular fret's line is square to the centre line. The whole drawing
// is then moved along x so that its nearest point to the nut side is on x = 0.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exceptions.h"
#include "fret_table.h"
#include "inputs.h"
#include "template_tables.h"

namespace grifograf {

// The template's own settings; the calculation supplies the rest.
struct TemplateSettings {
    double nutWidth = 43.0;  // board width at the nut, mm
    double endWidth = 56.0;  // board width at the last fret, mm
    double endMargin = 6.0;  // board beyond the last fret, mm
    double slotWidth = 0.0;  // 0: each fret as a centre line; > 0: a slot of that width, mm
    PaperSize paper = PaperSize::A4;
    LengthUnit units = LengthUnit::Millimetres;
    // The strings' spread, centre to centre of the outer two, at the nut and
    // at the saddle, mm. Unset at the nut: the nut width less
    // NutStringsInset (half the nut width on a nut narrower than twice
    // that). Unset at the saddle: DefaultSaddleStrings, or on a board too
    // narrow for it as much as keeps the outer strings as far inside the
    // edges at the board's end as at the nut.
    std::optional<double> nutStrings;
    std::optional<double> saddleStrings;
    // The first string's scale length as the user typed it, read as the
    // scale length is; empty: M, a square board.
    std::string trebleScale;
    // The fret square to the centre line, 0 (the nut) to N.
    int32_t perpendicularFret = 0;
};

constexpr double NutStringsInset = 8.0;        // mm
constexpr double DefaultSaddleStrings = 52.0;  // mm

// No drawing longer or wider than this is made: far beyond any instrument,
// and short enough that a printed template stays a pile of pages, not a ream.
constexpr double MaxTemplateExtent = 10000.0;  // mm

// A failure to make a template from these settings and this calculation; the
// message says what to change.
class ETemplateError : public Exception {
    using Exception::Exception;
};

// What a template needs of one calculation that ran to its end.
struct CompletedCalculation {
    float scaleLength = 0;   // M
    float intervalCoef = 0;  // K
    // Fret 1..N's distance from the nut: the calculation's running sums of
    // the spacing table from +0, the values the table shows.
    std::vector<float> positions;
    int32_t stringCount = DefaultStrings;
    // The texts it read and the decimal separator it read them with: a
    // fanned board's treble side is the same calculation run again.
    CalculationInputs inputs;
    std::string decimalSeparator;
};

// Raised by a template command (the window's, the browser page's) when no
// calculation has completed since the last one failed, or none has run.
inline constexpr const char* NoCalculationToSave = "There is no complete calculation to save";

// Takes the calculation's result as it stands: its M, its K and the
// positions it summed, with the texts it read (the string count from them).
CompletedCalculation completedCalculation(const FretCalcResult& result,
                                          const CalculationInputs& inputs,
                                          std::string_view decimalSeparator);

struct Point {
    double x = 0;
    double y = 0;
};

struct Line {
    Point from;
    Point to;
};

// Where a fret's labels (its number and its distance from the nut) go. Each
// writer has two columns of labels on either side of the board: the first
// beside it, the second one column further out.
enum class LabelPlace {
    Beside,     // in the first column, at the fret
    Staggered,  // in the second: the first column's label before it is too near
    LeftOut,    // nowhere: both columns' labels before it are too near
};

// Labels in one column nearer each other than this along the board would
// print over each other; so would a label in the first column this near the
// saddle's, which every drawing keeps.
constexpr double LabelRoom = 1.2;  // mm

struct FretMark {
    int32_t fret = 0;  // 1..N
    // Distance from the last string's nut end (M's side), mm: exactly the
    // single-precision value; and from the first string's (the treble
    // scale's side), the same on a square board.
    double position = 0;
    double treblePosition = 0;
    double width = 0;  // line.to.y - line.from.y: the board's width across the fret's ends
    // Across the whole board, from its treble edge (y < 0) to its bass edge
    // (y > 0). On a square board: x = position, y = -width/2 to +width/2.
    Line line;
    // With a slot width: its outline, closed: the line's ends moved by half
    // the slot's width (measured square to the fret) towards the nut, then
    // away from it: treble near, treble far, bass far, bass near. A rectangle
    // on a square board.
    std::optional<std::array<Point, 4>> slot;
    std::string numberText;    // "12"
    std::string positionText;  // "323.85" (mm, 0.01) or "12.750" (in, 0.001)
    // A fanned board's treble side distance, as positionText; empty on a
    // square board.
    std::string treblePositionText;
    // The label on the treble side (the number's side): the number, and on a
    // fanned board that side's distance after it: "12: 311.47".
    std::string trebleSideText;
    // From the nut on, a label goes beside the board where it has room there,
    // else to the second column where it has room, else it is left out: the
    // table (the CSV, the printed table) still lists every fret.
    LabelPlace labelPlace = LabelPlace::Beside;
};

struct TemplateGeometry {
    TemplateSettings settings;
    float scaleLength = 0;  // M, the bass side's
    float trebleScale = 0;  // the treble side's; M on a square board
    float intervalCoef = 0;
    // The treble side's scale differs from M's: the frets may slant.
    bool fanned = false;
    double boardLength = 0;  // the board's far end: the last fret's position + the end margin
    Line nut;                // across the board from edge to edge; square: x = 0
    std::vector<FretMark> frets;
    // Closed: the nut's treble end, the board's treble end, its bass end, the
    // nut's bass end.
    std::array<Point, 4> outline;
    Line centre;  // y = 0, from the nut to the saddle
    // Through both outer strings' far ends, across the end width (y =
    // -endWidth/2 to +endWidth/2); square: x = M.
    Line saddle;
    // From the nut to the saddle, the first (treble) string first, evenly
    // spaced across the nut and the saddle.
    std::vector<Line> strings;
    double nutStrings = 0;  // the outer strings' spread, mm, the defaults filled in
    double saddleStrings = 0;
    std::vector<std::string> titleLines;  // UTF-8

    // The drawing's extent, mm: x from 0 to length(), y from -halfWidth() to +halfWidth().
    double length() const;
    double halfWidth() const;
};

// Raises ETemplateError for geometry that cannot be drawn: a width that is not
// greater than 0, an end margin or slot width below 0, a slot wider than the
// narrowest fret spacing or slanted slots that would overlap where they meet
// at either edge (the nut counting as a slot), positions that are not finite or do not increase
// away from the nut (two frets on the same place included), a scale length
// not beyond the last fret, a string spread not greater than 0 or strings
// that leave the board, a treble scale the calculation refuses, a
// perpendicular fret beyond the last, or a drawing larger than
// MaxTemplateExtent.
TemplateGeometry buildTemplate(const CompletedCalculation& calculation,
                               const TemplateSettings& settings);

// The settings' own problem, without a calculation (what buildTemplate would
// refuse in them alone), or nothing.
std::optional<std::string> templateSettingsProblem(const TemplateSettings& settings);

// `value` with `decimals` decimals and "." as the decimal point, whatever the
// locale; correctly rounded from the exact value.
std::string fixedText(double value, int decimals);
// `value` with `decimals` decimals, or with as many more as it takes for the
// text to lie on the same side of `bound` as the value does: a refusal never
// says "5080.0 mm, at most 5080.0 mm".
std::string fixedTextApart(double value, double bound, int decimals);
// A value in mm written in `units` as a label and the printed table write it
// (Unit::labelDecimals), and as the CSV writes it (Unit::fileDecimals).
std::string labelLength(double millimetres, LengthUnit units);
std::string fileLength(double millimetres, LengthUnit units);

// One row of the positions table (the CSV and the printed table), in mm.
struct PositionRow {
    int32_t fret = 0;
    double fromNut = 0;
    double fromPrevious = 0;  // from the previous fret, the nut for fret 1
    double toSaddle = 0;      // M - fromNut
    // The same on the treble side (the first string's, its own scale): equal
    // to the above on a square board.
    double trebleFromNut = 0;
    double trebleFromPrevious = 0;
    double trebleToSaddle = 0;
};
std::vector<PositionRow> positionRows(const TemplateGeometry& geometry);

// The names the batch command takes and the files record (Papers, Units).
std::optional<PaperSize> paperFromName(std::string_view name);
std::string_view paperName(PaperSize paper);
std::optional<LengthUnit> unitsFromName(std::string_view name);
std::string_view unitsName(LengthUnit units);  // "mm" or "in"

}  // namespace grifograf
