#include "fret_table.h"

#include <cmath>

#include "exceptions.h"
#include "number_text.h"

namespace grifograf {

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

FretCalcResult CalcFretTable(const CalculationInputs& inputs, std::string_view decimalSeparator,
                             FretTableTarget& table, ScaleLengthListener& listener,
                             FretSpacing& spacing) {
    const float M = toSingle(StrToFloat(inputs.scaleLength, decimalSeparator));
    listener.scaleLengthRead(M);
    const float K = toSingle(StrToFloat(inputs.intervalCoef, decimalSeparator));
    const int32_t N = readFretCount(inputs.fretCount);
    table.setRowCount(N + 1);

    // The table's positions are summed from +0, the picture's fret lines from
    // the nut's 350: two single-precision sums that round differently, each
    // as its reader has always shown it.
    FretCalcResult result{M, N, 0, K, {}};
    float L = M;
    float P = +0.0f;
    for (int32_t r = 1; r <= N; ++r) {
        const float a = divide(L, K);
        spacing[static_cast<size_t>(r - 1)] = checked(L - a);
        P = checked(P + spacing[static_cast<size_t>(r - 1)]);
        L = a;
        result.FretPositions[static_cast<size_t>(r - 1)] = P;
        table.fretComputed(r, spacing[static_cast<size_t>(r - 1)], P);
        table.setCell(0, r, IntToStr(r));
        table.setCell(1, r, FloatToStrF(P, 4, 1, decimalSeparator));
    }
    result.LastFretPos = P;
    return result;
}

FretCalcResult CalcFretTable(const CalculationInputs& inputs, std::string_view decimalSeparator,
                             FretTableTarget& table, FretSpacing& spacing) {
    struct : ScaleLengthListener {
        void scaleLengthRead(float) override {}
    } noPicture;
    return CalcFretTable(inputs, decimalSeparator, table, noPicture, spacing);
}

}  // namespace grifograf
