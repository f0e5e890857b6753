#pragma once
// The full-size template: one drawing in millimetres that every template file
// (PDF, SVG, DXF, CSV) walks, built from a completed calculation alone.
//
//   a completed calculation (M, K, the N positions it summed, the table's values)
//     ──completedCalculation──► CompletedCalculation, taken as it stands
//   + TemplateSettings (widths, end margin, slot width, paper, units)
//     ──buildTemplate──► TemplateGeometry: nut, frets, outline, centre, saddle,
//                        labels and the title block
//
// Coordinates: x runs along the board from the nut (x = 0) towards the saddle
// (x = M), y across it with the centre line on y = 0. A writer that draws the
// board running down the page maps x to its vertical axis.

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
};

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
};

// Raised by a template command (the window's, the browser page's) when no
// calculation has completed since the last one failed, or none has run.
inline constexpr const char* NoCalculationToSave = "There is no complete calculation to save";

// Takes the calculation's result as it stands: its M, its K and the
// positions it summed.
CompletedCalculation completedCalculation(const FretCalcResult& result);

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
    int32_t fret = 0;     // 1..N
    double position = 0;  // distance from the nut, mm: exactly the single-precision value
    double width = 0;     // board width at the position, mm
    Line line;            // across the whole board, from y = -width/2 to +width/2
    std::optional<std::array<Point, 4>> slot;  // with a slot width: its rectangle, closed
    std::string numberText;                    // "12"
    std::string positionText;                  // "323.85" (mm, 0.01) or "12.750" (in, 0.001)
    // From the nut on, a label goes beside the board where it has room there,
    // else to the second column where it has room, else it is left out: the
    // table (the CSV, the printed table) still lists every fret.
    LabelPlace labelPlace = LabelPlace::Beside;
};

struct TemplateGeometry {
    TemplateSettings settings;
    float scaleLength = 0;
    float intervalCoef = 0;
    double boardLength = 0;  // the last fret's position + the end margin
    Line nut;                // x = 0, across the nut width
    std::vector<FretMark> frets;
    std::array<Point, 4> outline;         // closed: nut side, treble edge, board end, bass edge
    Line centre;                          // y = 0, from the nut to the saddle
    Line saddle;                          // x = M, across the end width
    std::vector<std::string> titleLines;  // UTF-8

    // The drawing's extent, mm: x from 0 to length(), y from -halfWidth() to +halfWidth().
    double length() const;
    double halfWidth() const;
};

// Raises ETemplateError for geometry that cannot be drawn: a width that is not
// greater than 0, an end margin or slot width below 0, a slot wider than the
// narrowest fret spacing, positions that are not finite or do not increase
// away from the nut (two frets on the same place included), a scale length
// not beyond the last fret, or a drawing larger than MaxTemplateExtent.
TemplateGeometry buildTemplate(const CompletedCalculation& calculation,
                               const TemplateSettings& settings);

// The settings' own problem, without a calculation (what buildTemplate would
// refuse in them alone), or nothing.
std::optional<std::string> templateSettingsProblem(const TemplateSettings& settings);

// A value in mm written in `units` with `decimals` decimals and "." as the
// decimal point, whatever the locale; correctly rounded from the exact value.
std::string lengthText(double millimetres, LengthUnit units, int millimetreDecimals,
                       int inchDecimals);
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
};
std::vector<PositionRow> positionRows(const TemplateGeometry& geometry);

// The names the batch command takes and the files record (Papers, Units).
std::optional<PaperSize> paperFromName(std::string_view name);
std::string_view paperName(PaperSize paper);
std::optional<LengthUnit> unitsFromName(std::string_view name);
std::string_view unitsName(LengthUnit units);  // "mm" or "in"

}  // namespace grifograf
