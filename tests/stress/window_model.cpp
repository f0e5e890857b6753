/*
 * Predicts, from the edit boxes' texts alone, the window's state after a calculation and the head
 * of the page text. applyCalculation reads the scale length and the interval coefficient through
 * readNumber, then repeats the rows' single-precision steps. It then checks the picture height
 * against the bitmap's pixel budget, stopping at the first failure and returning the error box's
 * text. pageText escapes a typed text for the page, using a windows-1251 test per character that
 * inWindows1251 caches.
 */
#include "window_model.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>
#include <vector>

#include "bitmap.h"
#include "exceptions.h"
#include "fretboard.h"
#include "number_text.h"

namespace grifograf::test {

namespace {

const QString Overflow = QStringLiteral("Floating point overflow.");
const QString ZeroDivide = QStringLiteral("Floating point division by zero.");
const QString OutOfResources = QStringLiteral("Out of system resources.");

// Reads an edit box's number as the calculation does; a failure becomes the
// error box text that reading must give.
struct Reading {
    // Left at 0 whenever failure is set.
    float value = 0;
    std::optional<QString> failure;
};

// Only EConvertError and EOverflow become failures, and any other exception passes to the caller;
// the conversion message quotes the text exactly as typed.
Reading readNumber(const QString& text, const QString& separator) {
    Reading reading;
    try {
        reading.value = toSingle(StrToFloat(text.toStdString(), separator.toStdString()));
    } catch (const EConvertError&) {
        reading.failure =
            QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value.");
    } catch (const EOverflow&) {
        reading.failure = Overflow;
    }
    return reading;
}

bool encodesAlone(QChar c) {
    QStringEncoder encode("windows-1251");
    const QByteArray bytes = encode(QString(c));
    // A character counts only if it becomes exactly one byte without error and decodes back to
    // itself, so characters the encoder substitutes are rejected.
    if (encode.hasError() || bytes.size() != 1) {
        return false;
    }
    QStringDecoder decode("windows-1251");
    const QString back = decode(bytes);
    return !decode.hasError() && back == QString(c);
}

// Asked once per character: making the converters costs more than a page.
bool inWindows1251(QChar c) {
    // -1 means not yet asked, while 0 and 1 hold the answer; there is one entry per UTF-16 unit,
    // and the table lasts for the whole process.
    static std::vector<signed char> known(0x10000, -1);
    signed char& answer = known[c.unicode()];
    if (answer < 0) {
        answer = encodesAlone(c) ? 1 : 0;
    }
    return answer == 1;
}

}  // namespace

std::optional<CalculationFailure> applyCalculation(const CalculationInputs& inputs,
                                                   WindowState& state) {
    const Reading m = readNumber(inputs.scaleLength, inputs.separator);
    if (m.failure) {
        return CalculationFailure{CalculationFailure::ScaleLength, *m.failure};
    }
    const float M = m.value;
    // The height is stored before the coefficient is read, so a bad coefficient still leaves the
    // new height in state.
    state.imageHeight = pictureHeight(M);

    const Reading k = readNumber(inputs.intervalCoef, inputs.separator);
    if (k.failure) {
        return CalculationFailure{CalculationFailure::IntervalCoef, *k.failure};
    }
    const float K = k.value;
    // rows is set before any row is computed, so an overflow or a division by zero still leaves N
    // + 1 in state.
    const int32_t N = StrToInt(inputs.fretCount.toStdString());
    state.rows = N + 1;

    // Single-precision steps; with finite operands an infinite result is an overflow.
    float L = M;
    float P = 0.0f;
    for (int32_t r = 1; r <= N; ++r) {
        // Division by zero is reported only for a nonzero, non-NaN L; 0 divided by a zero K gives
        // NaN, and the loop carries on with it.
        if (K == 0.0f && L != 0.0f && !std::isnan(L)) {
            return CalculationFailure{CalculationFailure::Rows, ZeroDivide};
        }
        // With M = 650 and K = 2, the first row gives a = 325 and spacing 325, and the second
        // gives a = 162.5 and spacing 162.5, so P = 487.5 after two rows.
        const float a = L / K;
        const float spacing = L - a;
        P = P + spacing;
        if (std::isinf(a) || std::isinf(spacing) || std::isinf(P)) {
            // Rows before this one were rewritten.
            state.lastRow.reset();
            return CalculationFailure{CalculationFailure::Rows, Overflow};
        }
        L = a;
    }
    // Reached only after all N steps; with N of zero or less the loop is skipped and P stays 0.
    state.lastRow = WindowState::Row{N, std::to_string(N),
                                     FloatToStrF(P, 4, 1, inputs.separator.toStdString())};

    state.imageWidth = PictureWidth;
    state.hasPicture = true;
    const int32_t height = state.imageHeight;
    // The budget is checked only when the height changes and is nonzero, and the 64-bit product
    // cannot wrap; on failure bitmapHeight keeps its old value, although width and hasPicture are
    // already set.
    if (height != state.bitmapHeight && height != 0 &&
        (height < 0 || int64_t{PictureWidth} * height > Bitmap::MaxPixels)) {
        return CalculationFailure{CalculationFailure::Picture, OutOfResources};
    }
    state.bitmapHeight = height;
    return std::nullopt;
}

// Gives the height that applyCalculation would store, or nothing when the scale length fails to
// read.
std::optional<int32_t> pictureRowsOf(const QString& scaleLength, const QString& separator) {
    const Reading m = readNumber(scaleLength, separator);
    if (m.failure) {
        return std::nullopt;
    }
    return pictureHeight(m.value);
}

QString pageText(const QString& text) {
    QString out;
    for (const char32_t c : text.toUcs4()) {
        // &, < and > become named entities and CR and LF become numeric references, while quotes
        // pass through unchanged.
        switch (c) {
            case U'&':
                out += QStringLiteral("&amp;");
                break;
            case U'<':
                out += QStringLiteral("&lt;");
                break;
            case U'>':
                out += QStringLiteral("&gt;");
                break;
            case U'\r':
                out += QStringLiteral("&#13;");
                break;
            case U'\n':
                out += QStringLiteral("&#10;");
                break;
            default:
                // Only BMP characters that survive the windows-1251 round trip pass as they are;
                // the rest, including every code point above 0xFFFF, become decimal references, so
                // "٫" gives "&#1643;".
                if (c <= 0xFFFF && inWindows1251(QChar(static_cast<char16_t>(c)))) {
                    out += QChar(static_cast<char16_t>(c));
                } else {
                    out += QStringLiteral("&#") + QString::number(static_cast<uint32_t>(c)) +
                           QLatin1Char(';');
                }
        }
    }
    return out;
}

QStringList pageHead(const QString& scaleLength, const QString& intervalCoef,
                     const QString& fretCount, const QString& stringCount) {
    // The scale length and the coefficient go through pageText, while the fret and string counts
    // are inserted as given.
    return {
        QStringLiteral("<pre>"),
        QStringLiteral("Мензура = ") + pageText(scaleLength) + QStringLiteral(" мм"),
        QStringLiteral("Коэффициент интервала = ") + pageText(intervalCoef) + QStringLiteral(" мм"),
        QStringLiteral("Количество ладов = ") + fretCount,
        QStringLiteral("Количество струн = ") + stringCount,
    };
}

}  // namespace grifograf::test
