/*
 * Maps characters to the single bytes of a code page and converts UTF-8 text to it. A CodePage,
 * built once on first use, pairs each upper-half character with its byte and sorts the pairs by
 * character so byteOf can binary-search them; characters below 0x80 are their own byte.
 * windows1251Text copies ASCII straight through, decodes other sequences with utf8CharacterAt and
 * hands any character without a byte to the caller's standIn.
 */
#include "code_page.h"

#include <algorithm>
#include <array>
#include <utility>

#include "utf8.h"

namespace grifograf {

namespace {

constexpr char32_t Replacement = 0xFFFD;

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
        // Pairs sort by character first, so lower_bound with byte 0 lands on the pair for that
        // character if there is one.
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

std::optional<unsigned char> windows1251Byte(char32_t character) {
    return codePage().byteOf(character);
}

std::string windows1251Text(std::string_view utf8,
                            const std::function<void(std::string&, char32_t)>& standIn) {
    const CodePage& page = codePage();
    std::string out;
    // The direct paths give at most one byte per input byte, so this is enough unless standIn
    // appends more.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {  // the common case: ASCII is itself
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const Utf8Character next = utf8CharacterAt(utf8, i);
        // A malformed sequence (length 0) becomes U+FFFD and consumes exactly one byte, so the
        // loop always advances: a lone 0xC3 at the end gives one U+FFFD, looked up like any other
        // character.
        const char32_t character = next.length == 0 ? Replacement : next.character;
        i += next.length == 0 ? 1 : next.length;
        if (const auto byte = page.byteOf(character)) {
            out += static_cast<char>(*byte);
        } else {
            standIn(out, character);
        }
    }
    return out;
}

}  // namespace grifograf
