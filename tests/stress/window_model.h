#pragma once
// What the window must show after a calculation, worked out from the input
// texts with the number readers alone, step by step in the order the
// calculation takes: M read, the picture's height set, K read, the row count
// set, the rows, the bitmap sized, the strings.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

#include "image.h"
#include "inputs.h"

namespace grifograf::test {

// Every drawing makes the picture this wide.
constexpr int32_t PictureWidth = 500;

// The part of the window's state that calculations change.
struct WindowState {
    int32_t rows = InitialTableRows;  // the grid's row count, header row included
    int32_t imageWidth = InitialPictureWidth;
    int32_t imageHeight = InitialPictureHeight;
    bool hasPicture = false;  // set by the first calculation that reaches the drawing
    int32_t bitmapHeight = 0;
    // The last row written by a calculation that got through all its rows,
    // while no later calculation has rewritten rows.
    struct Row {
        int32_t row;
        std::string number;
        std::string distance;
    };
    std::optional<Row> lastRow;
};

struct CalculationInputs {
    QString scaleLength;   // scaleLengthEdit
    QString intervalCoef;  // intervalCoefEdit
    QString fretCount;     // fretCountList
    QString stringCount;   // stringCountList
    QString separator;
};

// Where a calculation ended early, and the error box text it must show.
struct CalculationFailure {
    enum Step { ScaleLength, IntervalCoef, Rows, Picture } step;
    QString text;
};

// Applies one calculation to `state`.
std::optional<CalculationFailure> applyCalculation(const CalculationInputs& inputs,
                                                   WindowState& state);

// The picture's row count the scale length text gives, where it reads.
std::optional<int32_t> pictureRowsOf(const QString& scaleLength, const QString& separator);

// A copied input text as it stands on the page once decoded from
// Windows-1251: markup and line breaks as references, and every character
// Windows-1251 cannot hold as &#NNNN;.
QString pageText(const QString& text);

// The page's first five lines for these inputs.
QStringList pageHead(const QString& scaleLength, const QString& intervalCoef,
                     const QString& fretCount, const QString& stringCount);

}  // namespace grifograf::test
