/*
 * Builds the default input texts with the caller's decimal separator and reads the two list
 * counts, rejecting any count outside its range with an EConvertError that names the text and both
 * bounds.
 */
#include "inputs.h"

#include "exceptions.h"
#include "number_text.h"

namespace grifograf {

namespace {

int32_t readCount(const std::string& text, int32_t first, int32_t last, const char* what) {
    const int32_t count = StrToInt(text);
    // Both bounds are inclusive: "2" and "50" pass as fret counts, and "51" throws; text that is
    // not an integer has already thrown in StrToInt.
    if (count < first || count > last) {
        throw EConvertError("'" + text + "' is not a " + what + " from " + IntToStr(first) +
                            " to " + IntToStr(last));
    }
    return count;
}

}  // namespace

// With "," this gives "647,7", which StrToFloat reads back under that same separator.
std::string defaultScaleLengthText(std::string_view decimalSeparator) {
    return "647" + std::string(decimalSeparator) + "7";
}

std::string defaultIntervalCoefText(std::string_view decimalSeparator) {
    return "1" + std::string(decimalSeparator) + "05946";
}

CalculationInputs defaultInputs(std::string_view decimalSeparator) {
    return {defaultScaleLengthText(decimalSeparator), defaultIntervalCoefText(decimalSeparator),
            IntToStr(DefaultFrets), IntToStr(DefaultStrings)};
}

int32_t readFretCount(const std::string& text) {
    return readCount(text, MinFrets, MaxFrets, "fret count");
}

int32_t readStringCount(const std::string& text) {
    return readCount(text, MinStrings, MaxStrings, "string count");
}

}  // namespace grifograf
