#pragma once
// What the calculation command reads, and the rules for it, in one place:
//
//   scale length text, interval coefficient text  ──StrToFloat──► M, K
//   fret count text   (a list entry, MinFrets..MaxFrets)   ──► N
//   string count text (a list entry, MinStrings..MaxStrings) ──► the strings drawn
//
// The window's lists and boxes, the batch command's options and usage text,
// the calculation, the drawing and the table page all take them from here.

#include <cstdint>
#include <string>
#include <string_view>

namespace grifograf {

constexpr int32_t MinFrets = 2;
constexpr int32_t MaxFrets = 50;
constexpr int32_t DefaultFrets = 21;
constexpr int32_t MinStrings = 4;
constexpr int32_t MaxStrings = 6;
constexpr int32_t DefaultStrings = 6;

// The result table before the first calculation: two columns, the header row
// and four empty rows.
constexpr int32_t TableColumns = 2;
constexpr int32_t InitialTableRows = 5;

// The four texts of one calculation command, as the user gave them (UTF-8).
struct CalculationInputs {
    std::string scaleLength;   // M, in millimetres
    std::string intervalCoef;  // K, the ratio of neighbouring vibrating lengths
    std::string fretCount;     // N, an entry of the fret list
    std::string stringCount;   // an entry of the string list
};

// The default texts, "647,7" and "1,05946" written with the given separator,
// so that the program's own defaults always read.
std::string defaultScaleLengthText(std::string_view decimalSeparator);
std::string defaultIntervalCoefText(std::string_view decimalSeparator);
// All four defaults.
CalculationInputs defaultInputs(std::string_view decimalSeparator);

// StrToInt of a list entry. The lists offer nothing else, but any other
// caller gets EConvertError for a count outside the range rather than writes
// beyond the spacing table (frets) or thousands of lines (strings).
int32_t readFretCount(const std::string& text);
int32_t readStringCount(const std::string& text);

}  // namespace grifograf
