/*
 * Measures UTF-8 text for the page layout by summing each character's advance from the table in
 * font_metrics.inc: nextCharacter decodes one character, advanceOf binary-searches Advances, and
 * textWidth scales the total in ems by the size.
 */
#include "font_metrics.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "utf8.h"

namespace grifograf::font_metrics {

namespace {

struct CharacterAdvance {
    uint32_t character;
    double advance;
};

#include "font_metrics.inc"

// The next character of `text` from `i` (advanced past it), or -1 for a
// byte that does not start a well-formed one.
int32_t nextCharacter(std::string_view text, size_t& i) {
    const Utf8Character read = utf8CharacterAt(text, i);
    if (read.length == 0) {
        // Stepping one byte keeps textWidth's loop moving past a malformed byte.
        ++i;
        return -1;
    }
    i += read.length;
    return static_cast<int32_t>(read.character);
}

double advanceOf(int32_t character) {
    const auto* const end = std::end(Advances);
    // lower_bound needs Advances sorted by character, which the generator gives by writing its
    // ascending ranges in order; the -1 of a malformed byte matches no entry and gets
    // MissingAdvance.
    const auto* found = std::lower_bound(
        std::begin(Advances), end, character,
        [](const CharacterAdvance& a, int32_t c) { return static_cast<int32_t>(a.character) < c; });
    return found != end && static_cast<int32_t>(found->character) == character ? found->advance
                                                                               : MissingAdvance;
}

}  // namespace

const char* const File = GRIFOGRAF_PAGE_FONT_FILE;
const double Ascent = FontAscent;
const double Descent = FontDescent;

double textWidth(std::string_view utf8, double size) {
    double em = 0;
    for (size_t i = 0; i < utf8.size();) {
        em += advanceOf(nextCharacter(utf8, i));
    }
    // E.g. two characters of 0.5 em each at a size of 4 mm give 1 em × 4 = 4 mm.
    return em * size;
}

}  // namespace grifograf::font_metrics
