#include "code_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace grifograf {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The length of the valid sequence at `text[i]`, with its character, or 0.
size_t sequenceAt(std::string_view text, size_t i, char32_t& character) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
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
        return 0;
    }
    if (text.size() - i < length) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(k) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    character = value;
    return length;
}

// The characters of bytes 0x80..0xFF, as the C library's iconv decodes them
// (written at build time), and the same pairs sorted by character for the
// encoder's search.
constexpr char32_t UpperHalf[128] = {
#include "code_page_table.inc"
};

class CodePage {
public:
    CodePage() {
        for (size_t i = 0; i < bytes_.size(); ++i) {
            bytes_[i] = {UpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        }
        std::sort(bytes_.begin(), bytes_.end());
    }

    std::optional<unsigned char> byteOf(char32_t character) const {
        if (character < 0x80) {
            return static_cast<unsigned char>(character);
        }
        const auto found = std::lower_bound(bytes_.begin(), bytes_.end(),
                                            std::pair<char32_t, unsigned char>{character, 0});
        if (found == bytes_.end() || found->first != character) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    std::array<std::pair<char32_t, unsigned char>, 128> bytes_{};
};

const CodePage& codePage() {
    static const CodePage page;
    return page;
}

}  // namespace

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string characters;
    characters.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t character = 0;
        const size_t length = sequenceAt(utf8, i, character);
        if (length == 0) {
            characters += Replacement;
            ++i;
        } else {
            characters += character;
            i += length;
        }
    }
    return characters;
}

std::optional<unsigned char> windows1251Byte(char32_t character) {
    return codePage().byteOf(character);
}

std::string windows1251Text(std::string_view utf8,
                            const std::function<void(std::string&, char32_t)>& standIn) {
    const CodePage& page = codePage();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {  // the common case: ASCII is itself
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        char32_t character = 0;
        const size_t length = sequenceAt(utf8, i, character);
        if (length == 0) {
            character = Replacement;
            ++i;
        } else {
            i += length;
        }
        if (const auto byte = page.byteOf(character)) {
            out += static_cast<char>(*byte);
        } else {
            standIn(out, character);
        }
    }
    return out;
}

}  // namespace grifograf
