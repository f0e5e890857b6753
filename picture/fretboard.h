#pragma once
// The fretboard picture, second half of the calculation command:
//
//   FretCalcResult + FretSpacing + string count text
//     ──► Image width 500, bitmap sized to the image
//     ──► background, fingerboard, bridge, headstock, body, nut, numbered frets, strings
//
// Drawn at one pixel per millimetre, origin top-left, y downward.

#include <cstdint>
#include <string>

#include "fret_table.h"
#include "image.h"
#include "picture_height.h"

namespace grifograf {

// Sets the image's height to pictureHeight(M) the moment the calculation has read M.
class PictureSizer : public ScaleLengthListener {
public:
    explicit PictureSizer(Image& image) : image_(image) {}
    void scaleLengthRead(float scaleLength) override;

private:
    Image& image_;
};

// Redraws all of the image's bitmap from the calculation's results.
// `stringCountText` is an entry of the string list ("4", "5" or "6").
void DrawFretboard(Image& image, const FretCalcResult& result, const std::string& stringCountText,
                   const FretSpacing& spacing);

// The calculation command: CalcFretTable, which sets the image's height to
// pictureHeight(M) as soon as M is read, then DrawFretboard, back to back.
// Used by the window and by the batch command alike; returns what the
// calculation handed to the drawing.
FretCalcResult runCalculationCommand(const CalculationInputs& inputs,
                                     std::string_view decimalSeparator, FretTableTarget& table,
                                     Image& image, FretSpacing& spacing);

}  // namespace grifograf
