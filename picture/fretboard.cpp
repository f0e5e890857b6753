#include "fretboard.h"

namespace grifograf {

// Placeholder until the drawing lands: sizes the image and its bitmap only.
void DrawFretboard(Image& image, const FretCalcResult& /*result*/,
                   const std::string& /*stringCountText*/, const FretSpacingTable& /*spacing*/) {
    image.setWidth(500);
    Bitmap& bitmap = image.PictureBitmap();
    bitmap.setWidth(image.Width());
    bitmap.setHeight(image.Height());
    image.notifyChanged();
}

void RunCalculationCommand(const CommandInputs& inputs, std::string_view decimalSeparator,
                           FretTableTarget& table, Image& image, FretSpacingTable& spacing) {
    const FretCalcResult result =
        CalcFretTable(inputs.frets, decimalSeparator, table, image, spacing);
    DrawFretboard(image, result, inputs.stringCount, spacing);
}

}  // namespace grifograf
