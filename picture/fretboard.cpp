#include "fretboard.h"

#include <iterator>

#include "exceptions.h"
#include "number_text.h"
#include "trunc_to_pixel.h"

namespace grifograf {

namespace {

// Geometry in pixels, one pixel a millimetre.
constexpr int32_t NeckLeft = 200;
constexpr int32_t NeckWidth = 100;
constexpr int32_t RightMargin = 200;
constexpr int32_t BridgeDepth = 10;
constexpr int32_t ShoulderRise = 50;
constexpr int32_t BodyTail = 50;
constexpr int32_t LabelGap = 5;

// The headstock outline as offsets from the fingerboard's top-left corner
// (NeckLeft, NutY), ending on the nut line at the first column right of it.
constexpr struct {
    int32_t x;
    int32_t y;
} Headstock[] = {{0, 0},      {-50, -50},  {100, -300}, {150, -300},
                 {200, -250}, {150, -200}, {150, -50},  {100, 0}};

// A fret number with its cell's right side LabelGap left of the fingerboard
// and its middle on the fret. Positions come from the measured cell only.
void drawNumber(Canvas& canvas, float fretY, const std::string& text) {
    const float w = static_cast<float>(canvas.textWidth(text));
    const float h = static_cast<float>(canvas.textHeight(text));
    canvas.textOut(TruncToPixel(NeckLeft - Extended(w) - LabelGap),
                   TruncToPixel(fretY - Extended(h) * 0.5), text);
}

// Tells the image's watchers once that the drawing ended, also by a failure.
class NotifyOnExit {
public:
    explicit NotifyOnExit(Image& image) : image_(image) {}
    ~NotifyOnExit() { image_.notifyChanged(); }
    NotifyOnExit(const NotifyOnExit&) = delete;
    NotifyOnExit& operator=(const NotifyOnExit&) = delete;

private:
    Image& image_;
};

// The rows the outline meets, from the last fret's position: the end of
// the fingerboard, the shoulders above it, and the bridge above the margin.
struct Outline {
    int32_t neckEndY;
    int32_t shoulderY;
    int32_t bridgeY;
};

// First the image's size, then its bitmap. A bitmap too large raises
// EOutOfResources here, with the image resized and the old bitmap intact.
void sizeImage(Image& image) {
    image.setWidth(RightMargin + NeckLeft + NeckWidth);
    Bitmap& bitmap = image.bitmapForDrawing();
    bitmap.setWidth(image.width());
    bitmap.setHeight(image.height());
}

// The background, with a one-pixel pen of the brush's colour.
void drawBackground(Canvas& canvas, const Image& image) {
    canvas.pen.width = 1;
    canvas.pen.color = ColorWhite;
    canvas.brush.color = ColorWhite;
    canvas.rectangle(0, 0, image.width(), image.height());
}

// The fingerboard, corners passed as they come (reversed when neckEndY < NutY).
void drawFingerboard(Canvas& canvas, const Image& image, const Outline& outline) {
    canvas.pen.color = ColorSilver;
    canvas.brush.color = ColorSilver;
    canvas.rectangle(NeckLeft, NutY, image.width() - RightMargin, outline.neckEndY);
}

// The bridge. The pen stays black from here on.
void drawBridge(Canvas& canvas, const Image& image, const Outline& outline) {
    canvas.pen.color = ColorBlack;
    canvas.brush.color = ColorBlack;
    canvas.rectangle(NeckLeft, outline.bridgeY, image.width() - RightMargin,
                     outline.bridgeY + BridgeDepth);
}

// The headstock outline, one-pixel black pen.
void drawHeadstock(Canvas& canvas) {
    canvas.moveTo(NeckLeft + Headstock[0].x, NutY + Headstock[0].y);
    for (size_t k = 1; k < std::size(Headstock); ++k) {
        canvas.lineTo(NeckLeft + Headstock[k].x, NutY + Headstock[k].y);
    }
}

// The body outline: the left shoulder, then the right shoulder, the right
// side, the bottom and the left side, closing on the left shoulder's start.
void drawBody(Canvas& canvas, const Outline& outline) {
    canvas.moveTo(NeckLeft - 150, outline.neckEndY);
    canvas.lineTo(NeckLeft, outline.shoulderY);
    canvas.moveTo(NeckLeft + NeckWidth, outline.shoulderY);
    canvas.lineTo(NeckLeft + 250, outline.neckEndY);
    canvas.lineTo(NeckLeft + 250, outline.bridgeY + BodyTail);
    canvas.lineTo(NeckLeft - 150, outline.bridgeY + BodyTail);
    canvas.lineTo(NeckLeft - 150, outline.neckEndY);
}

// The nut. From here on the pen stays black and 3 wide and the brush white,
// so every number gets an opaque white cell.
void drawNut(Canvas& canvas) {
    canvas.pen.width = 3;
    canvas.brush.color = ColorWhite;
    canvas.moveTo(NeckLeft, NutY);
    canvas.lineTo(NeckLeft + NeckWidth, NutY);
}

// The nut's number, then each fret's number and line. The lines are
// placed by a running single-precision sum that starts at the nut's 350, not
// at 0 as the table's positions are: the two sums round differently, and
// each gives the pixels and texts it always has.
void drawFrets(Canvas& canvas, const FretCalcResult& result, const FretSpacing& spacing) {
    float fretY = NutY;
    drawNumber(canvas, fretY, "0");
    for (int32_t i = 1; i <= result.FretCount; ++i) {
        fretY = fretY + spacing[static_cast<size_t>(i - 1)];
        drawNumber(canvas, fretY, IntToStr(i));
        canvas.moveTo(NeckLeft, TruncToPixel(fretY));
        canvas.lineTo(NeckLeft + NeckWidth, TruncToPixel(fretY));
    }
}

// The strings, from the nut to the bridge's top edge.
void drawStrings(Canvas& canvas, const std::string& stringCountText, const Outline& outline) {
    const int32_t stringCount = readStringCount(stringCountText);
    const float stringStep = static_cast<float>(NeckWidth) / static_cast<float>(stringCount);
    for (int32_t j = 0; j < stringCount; ++j) {
        const int32_t x =
            TruncToPixel(NeckLeft + Extended(stringStep) * 0.5 + j * Extended(stringStep));
        canvas.moveTo(x, NutY);
        canvas.lineTo(x, outline.bridgeY);
    }
}

}  // namespace

// Every coordinate is an extended-precision expression of single-precision and
// integer operands, truncated by TruncToPixel; the width and height are read
// back from the image at each use.
void DrawFretboard(Image& image, const FretCalcResult& result, const std::string& stringCountText,
                   const FretSpacing& spacing) {
    const NotifyOnExit notify(image);
    const Extended lastFretPos = result.LastFretPos;
    Outline outline{TruncToPixel(NutY + lastFretPos),
                    TruncToPixel(NutY + lastFretPos - ShoulderRise), 0};
    sizeImage(image);
    // The bridge's row is read back from the image's height once it is set.
    outline.bridgeY = image.height() - BottomMargin;
    Canvas& canvas = image.canvas();
    drawBackground(canvas, image);
    drawFingerboard(canvas, image, outline);
    drawBridge(canvas, image, outline);
    drawHeadstock(canvas);
    drawBody(canvas, outline);
    drawNut(canvas);
    drawFrets(canvas, result, spacing);
    drawStrings(canvas, stringCountText, outline);
}

void PictureSizer::scaleLengthRead(float scaleLength) {
    image_.setHeight(pictureHeight(scaleLength));
}

FretCalcResult runCalculationCommand(const CalculationInputs& inputs,
                                     std::string_view decimalSeparator, FretTableTarget& table,
                                     Image& image, FretSpacing& spacing) {
    PictureSizer sizer(image);
    const FretCalcResult result = CalcFretTable(inputs, decimalSeparator, table, sizer, spacing);
    DrawFretboard(image, result, inputs.stringCount, spacing);
    return result;
}

}  // namespace grifograf
