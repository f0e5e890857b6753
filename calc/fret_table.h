#pragma once
// The fret calculation, first half of the calculation command.
//
//   scaleLengthEdit text ──StrToFloat──► M ──► picture height (450 + M)
//   intervalCoefEdit text ──StrToFloat──► K
//   fretCountList text ──StrToInt──► N ──► table row count N + 1
//   for r = 1..N: L / K ──► FretSpacing[r-1], position P ──► table row r
//
// The result goes on to DrawFretboard. Every failure is an exception that ends
// the calculation where it arises; what was changed before it stays changed.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace grifograf {

constexpr int MaxFrets = 50;

// Entry i is the distance in millimetres from fret i to fret i + 1, the nut
// counting as fret 0. A calculation of N frets rewrites entries 0..N-1 and
// leaves the others as an earlier calculation left them.
using FretSpacingTable = std::array<float, MaxFrets>;

// The program's one fret table, all zero at start, living as long as the program.
extern FretSpacingTable FretSpacing;

// Picture geometry shared by the calculation and the drawing (pixels = mm).
constexpr int NutY = 350;
constexpr int BottomMargin = 100;

struct FretCalcResult {
    float ScaleLength = 0;  // M as read, before the loop
    int32_t FretCount = 0;  // N
    float LastFretPos = 0;  // distance from the nut to fret N
};

// Where the calculation writes its rows: a string grid of two columns.
class FretTableTarget {
public:
    virtual ~FretTableTarget() = default;
    virtual void setRowCount(int32_t rows) = 0;
    virtual void setCell(int32_t column, int32_t row, const std::string& text) = 0;
    // Told each fret's spacing and position as they are stored, before the
    // fret's cells are written. A grid needs nothing of it.
    virtual void fretComputed(int32_t /*fret*/, float /*spacing*/, float /*position*/) {}
};

// The image whose height the calculation sets from M alone.
class PictureHeightTarget {
public:
    virtual ~PictureHeightTarget() = default;
    virtual void setPictureHeight(int32_t height) = 0;
};

struct FretInputs {
    std::string scaleLength;   // text of scaleLengthEdit
    std::string intervalCoef;  // text of intervalCoefEdit
    std::string fretCount;     // text of fretCountList
};

// The inputs' default texts, "647,7" and "1,05946" written with the given
// separator, so that the program's own defaults always read.
std::string DefaultScaleLengthText(std::string_view decimalSeparator);
std::string DefaultIntervalCoefText(std::string_view decimalSeparator);
constexpr const char* DefaultFretCountText = "21";
constexpr const char* DefaultStringCountText = "6";

// Runs the calculation in this order of effects: picture height, then K and N
// are read, the row count is set, then fret by fret FretSpacing and both cells.
FretCalcResult CalcFretTable(const FretInputs& inputs, std::string_view decimalSeparator,
                             FretTableTarget& table, PictureHeightTarget& picture,
                             FretSpacingTable& spacing = FretSpacing);

}  // namespace grifograf
