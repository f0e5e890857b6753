#pragma once
// The fret calculation, first half of the calculation command.
//
//   scale length text ──StrToFloat──► M ──► told to the listener (the picture sizes itself)
//   interval coefficient text ──StrToFloat──► K
//   fret count text ──StrToInt──► N ──► table row count N + 1
//   for r = 1..N: L / K ──► spacing[r-1], position P ──► table row r
//
// The result goes on to DrawFretboard. Every failure is an exception that ends
// the calculation where it arises; what was changed before it stays changed.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "inputs.h"

namespace grifograf {

// Entry i is the distance in millimetres from fret i to fret i + 1, the nut
// counting as fret 0. A calculation of N frets rewrites entries 0..N-1 and
// leaves the others as an earlier calculation left them. Each program owns
// one, all zero at start, living as long as the program does.
using FretSpacing = std::array<float, MaxFrets>;

struct FretCalcResult {
    float ScaleLength = 0;   // M as read, before the loop
    int32_t FretCount = 0;   // N
    float LastFretPos = 0;   // distance from the nut to fret N
    float IntervalCoef = 0;  // K as read
    // Entry i is fret i + 1's distance from the nut: the running sum from +0,
    // the value its table row shows. Entries from FretCount on are 0.
    std::array<float, MaxFrets> FretPositions{};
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

// Told M as soon as it is read, before K is: the picture takes its height
// from M alone at that moment, so a later failure leaves the new height.
class ScaleLengthListener {
public:
    virtual ~ScaleLengthListener() = default;
    virtual void scaleLengthRead(float scaleLength) = 0;
};

// Runs the calculation in this order of effects: M is read and told to the
// listener, then K and N are read, the row count is set, then fret by fret
// the spacing entry and both cells. The string count is not read here.
FretCalcResult CalcFretTable(const CalculationInputs& inputs, std::string_view decimalSeparator,
                             FretTableTarget& table, ScaleLengthListener& listener,
                             FretSpacing& spacing);
// The same for a caller that draws no picture.
FretCalcResult CalcFretTable(const CalculationInputs& inputs, std::string_view decimalSeparator,
                             FretTableTarget& table, FretSpacing& spacing);

}  // namespace grifograf
