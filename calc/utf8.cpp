/*
 * Decodes UTF-8 one sequence at a time: utf8CharacterAt checks the lead byte, that enough bytes
 * remain and that each continuation byte is well formed, then rejects overlong forms, surrogates
 * and values beyond U+10FFFF. decodeUtf8 walks the text with it.
 */
#include "utf8.h"

namespace grifograf {

Utf8Character utf8CharacterAt(std::string_view utf8, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // C0 and C1 could only start an overlong form of ASCII, F5 and up only
    // what lies beyond U+10FFFF.
    size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return {};
    }
    // Catches a sequence cut short by the text's end; i < size keeps the subtraction from
    // wrapping.
    if (utf8.size() - i < length) {
        return {};
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return {};
        }
        value = (value << 6) | (byte(k) & 0x3F);
    }
    // The least value catches overlong forms: E0 80 80 gives 0, below 0x800.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {};
    }
    return {value, length};
}

std::u32string decodeUtf8(std::string_view utf8) {
    constexpr char32_t Replacement = 0xFFFD;
    std::u32string characters;
    // A text never decodes to more characters than it has bytes.
    characters.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Character next = utf8CharacterAt(utf8, i);
        if (next.length == 0) {
            characters += Replacement;
            // Skipping only the bad byte lets a valid sequence right after it still decode.
            ++i;
        } else {
            characters += next.character;
            i += next.length;
        }
    }
    return characters;
}

}  // namespace grifograf
