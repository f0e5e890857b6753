#pragma once
// The fretboard picture, second half of the calculation command:
//
//   FretCalcResult + FretSpacing + string count text
//     ──► Image width 500, bitmap sized to the image
//     ──► background, fingerboard, bridge, headstock, body, nut, numbered frets, strings
//
// Drawn at one pixel per millimetre, origin top-left, y downward.

#include <string>

#include "fret_table.h"
#include "image.h"

namespace grifograf {

// Redraws all of the image's bitmap from the calculation's results.
// `stringCountText` is the text of the string-count list ("4", "5" or "6").
void DrawFretboard(Image& image, const FretCalcResult& result, const std::string& stringCountText,
                   const FretSpacingTable& spacing = FretSpacing);

// The inputs of the whole calculation command.
struct CommandInputs {
    FretInputs frets;
    std::string stringCount;  // text of stringCountList
};

// The calculation command: CalcFretTable, then DrawFretboard, back to back.
// Used by the window's calculate and by the batch command alike; returns
// what the calculation handed to the drawing.
FretCalcResult RunCalculationCommand(const CommandInputs& inputs, std::string_view decimalSeparator,
                                     FretTableTarget& table, Image& image,
                                     FretSpacingTable& spacing = FretSpacing);

}  // namespace grifograf
