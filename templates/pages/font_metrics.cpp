#include "font_metrics.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) {
        return lead;
    }
    size_t length = 0;
    uint32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        point = lead & 0x07;
    } else {
        return -1;
    }
    if (i + length > text.size()) {
        return -1;
    }
    for (size_t k = 0; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return -1;
        }
        point = point << 6 | (byte(i + k) & 0x3F);
    }
    i += length;
    return static_cast<int32_t>(point);
}

double advanceOf(int32_t character) {
    const auto* const end = std::end(Advances);
    const auto* found = std::lower_bound(
        std::begin(Advances), end, character,
        [](const CharacterAdvance& a, int32_t c) { return static_cast<int32_t>(a.character) < c; });
    return found != end && static_cast<int32_t>(found->character) == character ? found->advance
                                                                               : MissingAdvance;
}

}  // namespace

const double Ascent = FontAscent;
const double Descent = FontDescent;

double textWidth(std::string_view utf8, double size) {
    double em = 0;
    for (size_t i = 0; i < utf8.size();) {
        em += advanceOf(nextCharacter(utf8, i));
    }
    return em * size;
}

}  // namespace grifograf::font_metrics
