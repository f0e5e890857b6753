#include "fret_table.h"

#include <cmath>

#include "exceptions.h"
#include "number_text.h"
#include "trunc_to_pixel.h"

namespace grifograf {

FretSpacingTable FretSpacing{};

namespace {

// Single-precision results are checked where the x87 would have trapped:
// a finite result rounding to infinity is an overflow. Operands are never
// infinite here, so any infinity is one.
float checked(float result) {
    if (std::isinf(result)) {
        throw EOverflow();
    }
    return result;
}

float divide(float dividend, float divisor) {
    if (divisor == 0.0f && dividend != 0.0f && !std::isnan(dividend)) {
        throw EZeroDivide();
    }
    // 0/0 and NaN/0 give a quiet NaN, which carries through.
    return checked(dividend / divisor);
}

}  // namespace

std::string DefaultScaleLengthText(std::string_view decimalSeparator) {
    return "647" + std::string(decimalSeparator) + "7";
}

std::string DefaultIntervalCoefText(std::string_view decimalSeparator) {
    return "1" + std::string(decimalSeparator) + "05946";
}

FretCalcResult CalcFretTable(const FretInputs& inputs, std::string_view decimalSeparator,
                             FretTableTarget& table, PictureHeightTarget& picture,
                             FretSpacingTable& spacing) {
    const float M = ToSingle(StrToFloat(inputs.scaleLength, decimalSeparator));
    picture.setPictureHeight(TruncToPixel(NutY + Extended(M) + BottomMargin));
    const float K = ToSingle(StrToFloat(inputs.intervalCoef, decimalSeparator));
    const int32_t N = StrToInt(inputs.fretCount);
    // The fret list offers 2 to 50 only; a caller passing anything else gets
    // an error rather than writes beyond the spacing table.
    if (N < 2 || N > MaxFrets) {
        throw EConvertError("'" + inputs.fretCount + "' is not a fret count from 2 to 50");
    }
    table.setRowCount(N + 1);

    float L = M;
    float P = +0.0f;
    for (int32_t r = 1; r <= N; ++r) {
        const float a = divide(L, K);
        spacing[static_cast<size_t>(r - 1)] = checked(L - a);
        P = checked(P + spacing[static_cast<size_t>(r - 1)]);
        L = a;
        table.fretComputed(r, spacing[static_cast<size_t>(r - 1)], P);
        table.setCell(0, r, IntToStr(r));
        table.setCell(1, r, FloatToStrF(P, 4, 1, decimalSeparator));
    }
    return FretCalcResult{M, N, P};
}

}  // namespace grifograf
